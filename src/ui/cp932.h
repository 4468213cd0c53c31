// Conversion between UTF-16 and CP932, the Windows Japanese code page that the game's
// text files are written in on every platform.
#pragma once

#include <string>
#include <string_view>

#include "ui/utf8.h"

namespace ui {

// Each byte that does not start a valid CP932 character becomes one U+FFFD.
std::u16string Cp932ToUtf16(std::string_view bytes);
// How many UTF-16 units Cp932ToUtf16 would give, without building the text.
std::size_t Cp932DecodedLength(std::string_view bytes);

// Decodes CP932 given piece by piece, as Cp932ToUtf16 would decode the pieces joined: a
// double-byte character may be cut between two pieces.
class Cp932Decoder {
 public:
  // Appends the decoded units of the piece to out.
  void Feed(std::string_view piece, std::u16string& out);
  // Ends the text: a lead byte left waiting becomes U+FFFD.
  void Finish(std::u16string& out);

 private:
  int pending_ = -1;  // a lead byte waiting for its trail byte
};
// Characters CP932 cannot hold become "?". The look-alikes that other Japanese tables
// use (U+301C, U+2212, U+2014, U+00A2, U+00A3, U+00AC, U+2016) map to their CP932 forms.
std::string Utf16ToCp932(std::u16string_view text);

}  // namespace ui

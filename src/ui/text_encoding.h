// The one rule by which the game decodes the text files a player may have saved with any
// editor, 追加問題.txt and data/TuikaMondai.ini alike: a mark says UTF-8 or UTF-16 (and is
// not text); unmarked text is UTF-8 when it reads as UTF-8 (see UnmarkedEncoding), and
// CP932 otherwise. A NUL byte ends the text, in UTF-16 a U+0000.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/cp932.h"
#include "ui/utf8.h"

namespace ui {

enum class TextEncoding { Cp932, Utf8, Utf16Le, Utf16Be };

struct TextLayout {
  TextEncoding encoding = TextEncoding::Cp932;
  std::size_t markBytes = 0;
};

// The layout a mark at the start of the text names; nothing when the (first three) bytes
// carry none.
std::optional<TextLayout> LayoutByMark(std::string_view head);

// A stray bad sequence in a UTF-8 file must not turn the whole file into CP932, while a
// real CP932 file, read as UTF-8, is ill-formed at most of its characters. So unmarked
// text is UTF-8 when its well-formed multi-byte sequences are at least this many times
// its ill-formed ones (text without any ill-formed sequence, ASCII included, is UTF-8).
inline constexpr std::uint64_t kUtf8Majority = 8;
TextEncoding UnmarkedEncoding(const Utf8Tally& tally);
// Whether the tally so far already decides CP932, whatever at most `bytesLeft` more bytes
// hold (each well-formed sequence takes two bytes at least): a reader may stop there.
bool Cp932Settled(const Utf8Tally& tally, std::uint64_t bytesLeft);

// UTF-16 bytes to units: a lone surrogate becomes U+FFFD, and a U+0000 ends the text.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}
  // False once the text has ended.
  bool Feed(std::string_view piece, std::u16string& out);
  void Finish(std::u16string& out);

 private:
  void Unit(char16_t unit, std::u16string& out);

  bool bigEndian_;
  int byte_ = -1;      // the first byte of a unit cut between two pieces
  char16_t high_ = 0;  // a high surrogate waiting for its low one
};

// Bytes of any of the encodings to units, piece by piece. A bad UTF-8 sequence becomes
// `utf8BadSequence` (U+FFFD unless the reader asks for a mark of its own); a bad CP932
// byte becomes U+FFFD. A NUL byte is the caller's to stop at (UTF-16 stops by itself).
class TextDecoder {
 public:
  explicit TextDecoder(TextEncoding e, char16_t utf8BadSequence = u'\uFFFD')
      : encoding_(e), utf8_(utf8BadSequence), utf16_(e == TextEncoding::Utf16Be) {}
  // False once the text has ended (a U+0000 in UTF-16).
  bool Feed(std::string_view piece, std::u16string& out);
  void Finish(std::u16string& out);

 private:
  TextEncoding encoding_;
  Cp932Decoder cp932_;
  Utf8Decoder utf8_;
  Utf16Decoder utf16_;
};

struct DecodedText {
  std::u16string Text;
  TextEncoding Encoding = TextEncoding::Cp932;
};

// A whole text by the rule above; bad sequences become U+FFFD.
DecodedText DecodeText(std::string_view bytes);

}  // namespace ui

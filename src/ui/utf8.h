// UTF-8 and UTF-16 as the game's files hold them. Strict: an overlong form, an encoded
// surrogate or a value above U+10FFFF is ill-formed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The text, or nothing when the bytes are not well-formed UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
// Every maximal ill-formed subsequence becomes one U+FFFD; for names and messages that
// must be shown whatever their bytes.
std::u16string Utf8ToUtf16Lossy(std::string_view text);
// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Whether text given piece by piece is well-formed UTF-8 as a whole. A sequence may be
// cut between two pieces.
class Utf8Checker {
 public:
  void Feed(std::string_view piece);
  // True when every piece so far was well-formed and no sequence is left open.
  bool WellFormed() const { return ok_ && need_ == 0; }
  bool Failed() const { return !ok_; }

 private:
  bool ok_ = true;
  int need_ = 0;               // continuation bytes still to come
  unsigned char lo_ = 0x80;    // allowed range of the next continuation byte
  unsigned char hi_ = 0xBF;
};

// Counts, in text given piece by piece, its well-formed multi-byte sequences and its
// ill-formed subsequences (each maximal one once, as Utf8Decoder replaces them).
class Utf8Tally {
 public:
  void Feed(std::string_view piece);
  // Ends the text: a sequence left open counts as ill-formed.
  void Finish();
  std::uint64_t WellFormed() const { return good_; }
  std::uint64_t IllFormed() const { return bad_; }

 private:
  std::uint64_t good_ = 0;
  std::uint64_t bad_ = 0;
  int need_ = 0;
  unsigned char lo_ = 0x80;
  unsigned char hi_ = 0xBF;
};

// Decodes UTF-8 given piece by piece; a sequence may be cut between two pieces. Bad
// bytes become U+FFFD as in Utf8ToUtf16Lossy, or the unit given instead (a lone
// surrogate, which no UTF-8 decodes to, lets a reader tell them from a U+FFFD of the text).
class Utf8Decoder {
 public:
  explicit Utf8Decoder(char16_t badSequence = u'\uFFFD') : bad_(badSequence) {}
  // Appends the decoded units of the piece to out.
  void Feed(std::string_view piece, std::u16string& out);
  // Ends the text: a sequence left open becomes U+FFFD.
  void Finish(std::u16string& out);

 private:
  char16_t bad_;
  char32_t cp_ = 0;
  int need_ = 0;
  unsigned char lo_ = 0x80;
  unsigned char hi_ = 0xBF;
};

}  // namespace ui

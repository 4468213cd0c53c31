#include "ui/utf8.h"

namespace ui {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// What a lead byte starts: how many continuation bytes follow, the first one's range and
// the lead's payload. need < 0 for a byte that cannot lead. The ranges of the first
// continuation byte are what rule out overlongs, surrogates and values beyond U+10FFFF.
struct Lead {
  int need;
  unsigned char lo, hi;
  char32_t bits;
};

inline Lead ClassifyLead(unsigned char b) {
  if (b < 0x80) return {0, 0x80, 0xBF, b};
  if (b < 0xC2) return {-1, 0, 0, 0};
  if (b < 0xE0) return {1, 0x80, 0xBF, static_cast<char32_t>(b & 0x1F)};
  if (b == 0xE0) return {2, 0xA0, 0xBF, 0};
  if (b == 0xED) return {2, 0x80, 0x9F, 0xD};
  if (b < 0xF0) return {2, 0x80, 0xBF, static_cast<char32_t>(b & 0x0F)};
  if (b == 0xF0) return {3, 0x90, 0xBF, 0};
  if (b < 0xF4) return {3, 0x80, 0xBF, static_cast<char32_t>(b & 0x07)};
  if (b == 0xF4) return {3, 0x80, 0x8F, 4};
  return {-1, 0, 0, 0};
}

// Most Japanese text: a whole three-byte sequence whose lead allows any continuation
// (E1 to EF but ED, whose second byte is bounded to keep out the surrogates).
inline bool PlainThreeByteSequence(const unsigned char* p, const unsigned char* end) {
  return *p >= 0xE1 && *p <= 0xEF && *p != 0xED && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80;
}

}  // namespace

void Utf8Checker::Feed(std::string_view piece) {
  if (!ok_) return;
  for (char ch : piece) {
    const auto b = static_cast<unsigned char>(ch);
    if (need_ > 0) {
      if (b < lo_ || b > hi_) {
        ok_ = false;
        return;
      }
      --need_;
      lo_ = 0x80;
      hi_ = 0xBF;
      continue;
    }
    if (b < 0x80) continue;
    const Lead l = ClassifyLead(b);
    if (l.need < 0) {
      ok_ = false;
      return;
    }
    need_ = l.need;
    lo_ = l.lo;
    hi_ = l.hi;
  }
}

void Utf8Tally::Feed(std::string_view piece) {
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const auto* end = p + piece.size();
  while (p < end) {
    if (need_ == 0) {
      while (p < end && *p < 0x80) ++p;
      if (p == end) break;
      if (PlainThreeByteSequence(p, end)) {
        ++good_;
        p += 3;
        continue;
      }
      const Lead l = ClassifyLead(*p++);
      if (l.need < 0) {
        ++bad_;
        continue;
      }
      need_ = l.need;
      lo_ = l.lo;
      hi_ = l.hi;
      continue;
    }
    const unsigned char b = *p;
    if (b < lo_ || b > hi_) {
      // The open sequence ends here, ill-formed; this byte starts afresh.
      ++bad_;
      need_ = 0;
      lo_ = 0x80;
      hi_ = 0xBF;
      continue;
    }
    ++p;
    lo_ = 0x80;
    hi_ = 0xBF;
    if (--need_ == 0) ++good_;
  }
}

void Utf8Tally::Finish() {
  if (need_ > 0) ++bad_;
  need_ = 0;
  lo_ = 0x80;
  hi_ = 0xBF;
}

void Utf8Decoder::Feed(std::string_view piece, std::u16string& out) {
  // Never more units than bytes, but for a sequence begun in the last piece: its
  // replacement, or its second surrogate.
  const std::size_t base = out.size();
  out.resize(base + piece.size() + 2);
  char16_t* dst = out.data() + base;
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const auto* end = p + piece.size();
  while (p < end) {
    if (need_ == 0) {
      while (p < end && *p < 0x80) *dst++ = *p++;
      if (p == end) break;
      if (PlainThreeByteSequence(p, end)) {
        *dst++ = static_cast<char16_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        p += 3;
        continue;
      }
      const Lead l = ClassifyLead(*p++);
      if (l.need < 0) {
        *dst++ = bad_;
        continue;
      }
      need_ = l.need;
      lo_ = l.lo;
      hi_ = l.hi;
      cp_ = l.bits;
      continue;
    }
    const unsigned char b = *p;
    if (b < lo_ || b > hi_) {
      // The open sequence ends here as one replacement; this byte starts afresh.
      *dst++ = bad_;
      need_ = 0;
      lo_ = 0x80;
      hi_ = 0xBF;
      continue;
    }
    ++p;
    cp_ = (cp_ << 6) | (b & 0x3F);
    lo_ = 0x80;
    hi_ = 0xBF;
    if (--need_ == 0) {
      if (cp_ < 0x10000) {
        *dst++ = static_cast<char16_t>(cp_);
      } else {
        *dst++ = static_cast<char16_t>(0xD800 + ((cp_ - 0x10000) >> 10));
        *dst++ = static_cast<char16_t>(0xDC00 + ((cp_ - 0x10000) & 0x3FF));
      }
    }
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
}

void Utf8Decoder::Finish(std::u16string& out) {
  if (need_ > 0) out.push_back(bad_);
  need_ = 0;
  lo_ = 0x80;
  hi_ = 0xBF;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
  Utf8Checker check;
  check.Feed(text);
  if (!check.WellFormed()) return std::nullopt;
  return Utf8ToUtf16Lossy(text);
}

std::u16string Utf8ToUtf16Lossy(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  Utf8Decoder dec;
  dec.Feed(text, out);
  dec.Finish(out);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace ui

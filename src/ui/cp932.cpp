// CP932 conversion through glibc's iconv, which carries the Microsoft table (NEC and IBM
// extensions, 〜 as U+FF5E, － as U+FF0D).
#include "ui/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace ui {

namespace {

// One iconv descriptor, closed when it goes out of scope.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Converts bytes with iconv. At every byte the converter rejects, `onBadByte` is given
// the output so far and the byte is skipped; conversion then resumes with the next byte.
template <typename OnBad>
std::string Convert(const char* to, const char* from, std::string_view in, OnBad onBadByte) {
  Converter conv(to, from);
  std::string out;
  out.reserve(in.size() * 2 + 16);
  std::vector<char> buf(64 * 1024);
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buf.data();
    std::size_t dstLeft = buf.size();
    std::size_t rc = iconv(conv.get(), &src, &srcLeft, &dst, &dstLeft);
    int err = errno;
    out.append(buf.data(), buf.size() - dstLeft);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (err == E2BIG) continue;
    // EILSEQ or EINVAL (a sequence cut off at the end): one bad byte, skipped.
    onBadByte(out);
    ++src;
    --srcLeft;
    iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

std::u16string FromUtf16Le(const std::string& bytes) {
  std::u16string s(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return s;
}

std::string ToUtf16Le(std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

// Characters that other Japanese tables use where CP932 has a look-alike of its own.
char16_t Cp932LookAlike(char16_t c) {
  switch (c) {
    case u'\u301C': return u'\uFF5E';  // wave dash -> full-width tilde
    case u'\u2212': return u'\uFF0D';  // minus sign -> full-width hyphen-minus
    case u'\u2014': return u'\u2015';  // em dash -> horizontal bar
    case u'\u00A2': return u'\uFFE0';  // cent sign
    case u'\u00A3': return u'\uFFE1';  // pound sign
    case u'\u00AC': return u'\uFFE2';  // not sign
    case u'\u2016': return u'\u2225';  // double vertical line -> parallel to
    default: return c;
  }
}

}  // namespace

std::u16string Cp932ToUtf16(std::string_view bytes) {
  const std::string replacement = ToUtf16Le(u"\uFFFD");
  return FromUtf16Le(Convert("UTF-16LE", "CP932", bytes,
                             [&](std::string& out) { out += replacement; }));
}

std::string Utf16ToCp932(std::u16string_view text) {
  std::u16string mapped(text);
  for (auto& c : mapped) c = Cp932LookAlike(c);
  std::string in = ToUtf16Le(mapped);
  // A character CP932 lacks is rejected as a whole: both of its UTF-16 bytes (four for a
  // surrogate pair) are reported one by one, so only the first of them writes the "?".
  std::string out;
  Converter conv("CP932", "UTF-16LE");
  std::vector<char> buf(4096);
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t unitBytes = 2;
    char16_t c = mapped[i / 2];
    if (c >= 0xD800 && c <= 0xDBFF && i + 4 <= in.size()) unitBytes = 4;
    char* src = in.data() + i;
    std::size_t srcLeft = unitBytes;
    char* dst = buf.data();
    std::size_t dstLeft = buf.size();
    std::size_t rc = iconv(conv.get(), &src, &srcLeft, &dst, &dstLeft);
    if (rc == static_cast<std::size_t>(-1)) {
      iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
      out += '?';
    } else {
      out.append(buf.data(), buf.size() - dstLeft);
    }
    i += unitBytes;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  return Convert("UTF-8", "UTF-16LE", ToUtf16Le(text), [](std::string& out) { out += "\xEF\xBF\xBD"; });
}

std::u16string Utf8ToUtf16(std::string_view text) {
  const std::string replacement = ToUtf16Le(u"\uFFFD");
  return FromUtf16Le(Convert("UTF-16LE", "UTF-8", text, [&](std::string& out) { out += replacement; }));
}

}  // namespace ui

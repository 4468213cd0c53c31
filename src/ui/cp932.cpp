// CP932 conversion through glibc's iconv, which carries the Microsoft table (NEC and IBM
// extensions, 〜 as U+FF5E, － as U+FF0D).
#include "ui/cp932.h"

#include <iconv.h>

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

// Every CP932 character as iconv decodes it, looked up by its one or two bytes. Built
// once; decoding through it is many times faster than iconv and gives the same result,
// bad bytes included. Zero marks "no character here".
constexpr char16_t kNoChar = 0xFFFF;  // stands for U+0000, which itself is a valid single byte

struct DecodeTable {
  std::vector<char16_t> single = std::vector<char16_t>(256, 0);
  std::vector<char16_t> pair = std::vector<char16_t>(65536, 0);
};

const DecodeTable& Cp932Table() {
  static const DecodeTable table = [] {
    DecodeTable t;
    Converter conv("UTF-16LE", "CP932");
    auto decode = [&](const char* in, std::size_t len) -> char16_t {
      char src[2] = {in[0], len > 1 ? in[1] : '\0'};
      char dst[8];
      char* s = src;
      char* d = dst;
      std::size_t sl = len, dl = sizeof dst;
      std::size_t rc = iconv(conv.get(), &s, &sl, &d, &dl);
      iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
      if (rc == static_cast<std::size_t>(-1) || sl != 0 || sizeof dst - dl != 2) return 0;
      auto c = static_cast<char16_t>(static_cast<unsigned char>(dst[0]) | (static_cast<unsigned char>(dst[1]) << 8));
      return c == 0 ? kNoChar : c;
    };
    for (unsigned b = 0; b < 256; ++b) {
      char one = static_cast<char>(b);
      t.single[b] = decode(&one, 1);
      if (t.single[b] != 0) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        char two[2] = {static_cast<char>(b), static_cast<char>(trail)};
        t.pair[(b << 8) | trail] = decode(two, 2);
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

std::size_t Cp932DecodedLength(std::string_view bytes) {
  const DecodeTable& table = Cp932Table();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t units = 0;
  for (std::size_t i = 0; i < n; ++units) {
    const unsigned b = p[i];
    i += (table.single[b] == 0 && i + 1 < n && table.pair[(b << 8) | p[i + 1]] != 0) ? 2 : 1;
  }
  return units;
}

std::u16string Cp932ToUtf16(std::string_view bytes) {
  const DecodeTable& table = Cp932Table();
  // Never more characters than bytes.
  std::u16string out(bytes.size(), u'\0');
  char16_t* dst = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned b = p[i];
    if (char16_t c = table.single[b]) {
      *dst++ = c == kNoChar ? u'\0' : c;
      ++i;
      continue;
    }
    if (i + 1 < n) {
      if (char16_t c = table.pair[(b << 8) | p[i + 1]]) {
        *dst++ = c;
        i += 2;
        continue;
      }
    }
    // Not a character: one replacement for this byte, then go on with the next byte.
    *dst++ = u'\uFFFD';
    ++i;
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

void Cp932Decoder::Feed(std::string_view piece, std::u16string& out) {
  if (piece.empty()) return;
  const DecodeTable& table = Cp932Table();
  // Never more units than bytes, but for the replacement of a lead byte left waiting.
  const std::size_t base = out.size();
  out.resize(base + piece.size() + 1);
  char16_t* dst = out.data() + base;
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const std::size_t n = piece.size();
  std::size_t i = 0;
  if (pending_ >= 0) {
    const auto lead = static_cast<unsigned>(pending_);
    pending_ = -1;
    if (char16_t c = table.pair[(lead << 8) | p[0]]) {
      *dst++ = c;
      i = 1;
    } else {
      *dst++ = u'\uFFFD';
    }
  }
  while (i < n) {
    const unsigned b = p[i];
    if (char16_t c = table.single[b]) {
      *dst++ = c == kNoChar ? u'\0' : c;
      ++i;
      continue;
    }
    if (i + 1 == n) {
      pending_ = static_cast<int>(b);
      break;
    }
    if (char16_t c = table.pair[(b << 8) | p[i + 1]]) {
      *dst++ = c;
      i += 2;
      continue;
    }
    *dst++ = u'\uFFFD';
    ++i;
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
}

void Cp932Decoder::Finish(std::u16string& out) {
  if (pending_ >= 0) out.push_back(u'\uFFFD');
  pending_ = -1;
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

}  // namespace ui

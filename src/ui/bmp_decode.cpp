// Windows bitmap (.bmp) and cursor (.cur) decoding: uncompressed DIBs of 1, 4, 8, 16, 24
// and 32 bits per pixel, bottom-up or top-down. Every read is bounds-checked against the
// input, so a truncated or hostile file only ever yields "no picture".
#include <cstring>
#include <limits>

#include "ui/picture.h"

namespace ui {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
// Pictures beyond this are not ours; refusing them keeps a bad header from allocating gigabytes.
constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  std::uint32_t U8(std::size_t o) const { return bytes_[o]; }
  std::uint32_t U16(std::size_t o) const { return bytes_[o] | (bytes_[o + 1] << 8); }
  std::uint32_t U32(std::size_t o) const {
    return bytes_[o] | (bytes_[o + 1] << 8) | (bytes_[o + 2] << 16) |
           (static_cast<std::uint32_t>(bytes_[o + 3]) << 24);
  }
  std::int32_t I32(std::size_t o) const { return static_cast<std::int32_t>(U32(o)); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Extracts one channel of a packed pixel through its bit mask and scales it to 8 bits.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1U) == 0) ++shift;
  std::uint32_t bits = mask >> shift;
  int width = 0;
  while ((bits >> width) & 1U) ++width;
  std::uint32_t v = (value & mask) >> shift;
  std::uint32_t max = (width >= 32) ? 0xFFFFFFFFU : ((1U << width) - 1U);
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(v) * 255 + max / 2) / max);
}

struct DibInfo {
  int width = 0;
  int height = 0;  // rows of colour data
  bool topDown = false;
  int bpp = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::vector<std::uint32_t> palette;       // 0xFFRRGGBB
  std::size_t headerEnd = 0;                // first byte after header, masks and palette
};

// Reads a DIB header at `at`. `heightDivisor` is 2 inside cursor files, whose height
// counts the colour rows and the mask rows together.
bool ReadDibHeader(const Reader& r, std::size_t at, int heightDivisor, DibInfo& info) {
  if (!r.Has(at, 4)) return false;
  std::uint32_t headerSize = r.U32(at);
  std::size_t paletteEntrySize = 4;
  std::int64_t rawHeight = 0;
  std::uint32_t paletteCount = 0;
  if (headerSize == 12) {
    if (!r.Has(at, 12)) return false;
    info.width = static_cast<int>(r.U16(at + 4));
    rawHeight = static_cast<std::int16_t>(r.U16(at + 6));
    info.bpp = static_cast<int>(r.U16(at + 10));
    paletteEntrySize = 3;
  } else if (headerSize >= 40 && headerSize <= 1024) {
    if (!r.Has(at, headerSize)) return false;
    std::int32_t w = r.I32(at + 4);
    if (w <= 0 || w > 32768) return false;
    info.width = w;
    rawHeight = r.I32(at + 8);
    info.bpp = static_cast<int>(r.U16(at + 14));
    info.compression = r.U32(at + 16);
    paletteCount = r.U32(at + 32);
    if (headerSize >= 56) {
      for (int i = 0; i < 4; ++i) info.masks[i] = r.U32(at + 40 + 4 * i);
    } else if (headerSize >= 52) {
      for (int i = 0; i < 3; ++i) info.masks[i] = r.U32(at + 40 + 4 * i);
    }
  } else {
    return false;
  }
  if (rawHeight == std::numeric_limits<std::int32_t>::min()) return false;
  info.topDown = rawHeight < 0;
  std::int64_t h = rawHeight < 0 ? -rawHeight : rawHeight;
  h /= heightDivisor;
  if (h <= 0 || h > 32768 || info.width <= 0) return false;
  info.height = static_cast<int>(h);
  if (static_cast<std::int64_t>(info.width) * info.height > kMaxPixels) return false;

  std::size_t pos = at + headerSize;
  if (info.compression == kBiBitfields && headerSize == 40) {
    if (!r.Has(pos, 12)) return false;
    for (int i = 0; i < 3; ++i) info.masks[i] = r.U32(pos + 4 * i);
    pos += 12;
  }
  switch (info.bpp) {
    case 1: case 4: case 8: {
      if (info.compression != kBiRgb) return false;
      std::uint32_t maxEntries = 1U << info.bpp;
      std::uint32_t n = (paletteCount == 0 || paletteCount > maxEntries) ? maxEntries : paletteCount;
      if (!r.Has(pos, n * paletteEntrySize)) return false;
      for (std::uint32_t i = 0; i < n; ++i) {
        std::size_t e = pos + i * paletteEntrySize;
        info.palette.push_back(0xFF000000U | (r.U8(e + 2) << 16) | (r.U8(e + 1) << 8) | r.U8(e));
      }
      pos += n * paletteEntrySize;
      break;
    }
    case 16:
      if (info.compression == kBiRgb) {
        info.masks[0] = 0x7C00; info.masks[1] = 0x03E0; info.masks[2] = 0x001F; info.masks[3] = 0;
      } else if (info.compression != kBiBitfields) {
        return false;
      }
      break;
    case 24:
      if (info.compression != kBiRgb) return false;
      break;
    case 32:
      if (info.compression == kBiRgb) {
        info.masks[0] = 0xFF0000; info.masks[1] = 0xFF00; info.masks[2] = 0xFF; info.masks[3] = 0;
      } else if (info.compression != kBiBitfields) {
        return false;
      }
      break;
    default:
      return false;
  }
  info.headerEnd = pos;
  return true;
}

std::size_t RowStride(int width, int bpp) {
  return ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
}

// Decodes the colour rows that start at `bits`; pixels come out top row first.
bool DecodeRows(const Reader& r, const DibInfo& info, std::size_t bits,
                std::vector<std::uint32_t>& out) {
  std::size_t stride = RowStride(info.width, info.bpp);
  if (!r.Has(bits, stride * info.height)) return false;
  out.assign(static_cast<std::size_t>(info.width) * info.height, 0xFF000000U);
  for (int row = 0; row < info.height; ++row) {
    int y = info.topDown ? row : info.height - 1 - row;
    std::size_t p = bits + stride * row;
    std::uint32_t* dst = &out[static_cast<std::size_t>(y) * info.width];
    for (int x = 0; x < info.width; ++x) {
      std::uint32_t argb = 0;
      switch (info.bpp) {
        case 1: case 4: case 8: {
          std::size_t bitPos = static_cast<std::size_t>(x) * info.bpp;
          std::uint32_t byte = r.U8(p + bitPos / 8);
          std::uint32_t idx = (byte >> (8 - info.bpp - bitPos % 8)) & ((1U << info.bpp) - 1);
          argb = idx < info.palette.size() ? info.palette[idx] : 0xFF000000U;
          break;
        }
        case 16: {
          std::uint32_t v = r.U16(p + 2 * x);
          argb = 0xFF000000U | (Channel(v, info.masks[0]) << 16) |
                 (Channel(v, info.masks[1]) << 8) | Channel(v, info.masks[2]);
          break;
        }
        case 24: {
          std::size_t q = p + 3 * static_cast<std::size_t>(x);
          argb = 0xFF000000U | (r.U8(q + 2) << 16) | (r.U8(q + 1) << 8) | r.U8(q);
          break;
        }
        case 32: {
          std::uint32_t v = r.U32(p + 4 * static_cast<std::size_t>(x));
          std::uint32_t a = info.masks[3] ? Channel(v, info.masks[3]) : 0xFF;
          argb = (a << 24) | (Channel(v, info.masks[0]) << 16) |
                 (Channel(v, info.masks[1]) << 8) | Channel(v, info.masks[2]);
          break;
        }
        default:
          return false;
      }
      dst[x] = argb;
    }
  }
  return true;
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  if (!r.Has(0, 14) || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  DibInfo info;
  if (!ReadDibHeader(r, 14, 1, info)) return std::nullopt;
  return PictureSize{info.width, info.height};
}

std::optional<Picture> DecodeBmp(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  if (!r.Has(0, 14) || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  std::uint32_t offBits = r.U32(10);
  DibInfo info;
  if (!ReadDibHeader(r, 14, 1, info)) return std::nullopt;
  std::vector<std::uint32_t> pixels;
  // Some writers leave bfOffBits zero; the pixels then follow the palette directly.
  std::size_t bits = offBits != 0 ? offBits : info.headerEnd;
  if (!DecodeRows(r, info, bits, pixels)) return std::nullopt;
  // A bitmap carries no transparency of its own: the alpha of 32-bit masks is ignored.
  for (auto& p : pixels) p |= 0xFF000000U;
  return Picture(info.width, info.height, std::move(pixels));
}

std::optional<CursorImage> DecodeCursor(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  if (!r.Has(0, 6 + 16)) return std::nullopt;
  std::uint32_t type = r.U16(2);
  if (r.U16(0) != 0 || (type != 1 && type != 2) || r.U16(4) == 0) return std::nullopt;
  // The first image of the directory is the one a pointer file is used for.
  std::uint32_t hotX = type == 2 ? r.U16(6 + 4) : 0;
  std::uint32_t hotY = type == 2 ? r.U16(6 + 6) : 0;
  std::uint32_t size = r.U32(6 + 8);
  std::uint32_t offset = r.U32(6 + 12);
  if (!r.Has(offset, size)) return std::nullopt;

  DibInfo info;
  if (!ReadDibHeader(r, offset, 2, info)) return std::nullopt;
  // Unlike a bitmap file, a 32-bit icon image keeps its alpha in the fourth byte.
  if (info.bpp == 32 && info.compression == kBiRgb) info.masks[3] = 0xFF000000U;
  std::vector<std::uint32_t> pixels;
  std::size_t colourBytes = RowStride(info.width, info.bpp) * info.height;
  if (!DecodeRows(r, info, info.headerEnd, pixels)) return std::nullopt;

  bool hasAlpha = false;
  if (info.bpp == 32) {
    for (auto p : pixels) hasAlpha |= (p >> 24) != 0;
  }
  if (!hasAlpha) {
    // The 1-bit AND mask follows the colour rows: a set bit leaves the screen showing.
    std::size_t maskAt = info.headerEnd + colourBytes;
    std::size_t maskStride = RowStride(info.width, 1);
    bool haveMask = r.Has(maskAt, maskStride * info.height);
    for (int row = 0; row < info.height; ++row) {
      int y = info.topDown ? row : info.height - 1 - row;
      for (int x = 0; x < info.width; ++x) {
        std::uint32_t& px = pixels[static_cast<std::size_t>(y) * info.width + x];
        bool transparent = false;
        if (haveMask) {
          std::uint32_t byte = r.U8(maskAt + maskStride * row + x / 8);
          transparent = (byte >> (7 - x % 8)) & 1U;
        }
        px = transparent ? 0x00000000U : (px | 0xFF000000U);
      }
    }
  }
  CursorImage cursor;
  cursor.image = Picture(info.width, info.height, std::move(pixels));
  cursor.HotX = static_cast<int>(hotX);
  cursor.HotY = static_cast<int>(hotY);
  return cursor;
}

}  // namespace ui

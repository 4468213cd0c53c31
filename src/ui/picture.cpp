#include "ui/picture.h"

#include <atomic>
#include <stdexcept>

namespace ui {

namespace {
std::uint64_t NextPictureId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
const std::vector<std::uint32_t> kNoPixels;
}  // namespace

Picture::Picture(int width, int height, std::vector<std::uint32_t> argb) {
  if (width <= 0 || height <= 0 ||
      argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("Picture: pixel count does not match its size");
  }
  data_ = std::make_shared<const Data>(Data{width, height, std::move(argb), NextPictureId()});
}

std::uint32_t Picture::Pixel(int x, int y) const {
  if (!data_ || x < 0 || y < 0 || x >= data_->width || y >= data_->height) return 0;
  return data_->pixels[static_cast<std::size_t>(y) * data_->width + x];
}

const std::vector<std::uint32_t>& Picture::Pixels() const {
  return data_ ? data_->pixels : kNoPixels;
}

std::uint32_t Picture::TransparentColor() const { return Pixel(0, Height() - 1); }

void Picture::SetTwice(const Picture& twice) {
  if (Empty() || twice.Width() != 2 * Width() || twice.Height() != 2 * Height()) return;
  Picture plain = twice;
  plain.twice_.reset();
  twice_ = std::make_shared<const Picture>(std::move(plain));
}

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    return DecodeJpeg(bytes);
  }
  return std::nullopt;
}

}  // namespace ui

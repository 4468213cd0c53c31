#include "ui/picture.h"

#include <atomic>
#include <mutex>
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

// The twin, or what makes it, shared by every copy of the picture.
struct Picture::Twin {
  std::once_flag decoded;
  std::function<std::optional<Picture>()> decode;
  std::optional<Picture> picture;
};

const Picture* Picture::Twice() const {
  if (!twice_) return nullptr;
  Twin& twin = *twice_;
  std::call_once(twin.decoded, [&] {
    auto decoded = twin.decode();
    twin.decode = nullptr;  // whatever it held is needed no more
    if (!decoded || decoded->Width() != 2 * Width() || decoded->Height() != 2 * Height()) return;
    decoded->twice_.reset();
    twin.picture = std::move(decoded);
  });
  return twin.picture ? &*twin.picture : nullptr;
}

bool Picture::TwiceDecoded() const { return twice_ && !twice_->decode; }

void Picture::SetTwice(const Picture& twice) {
  SetTwice([twice]() -> std::optional<Picture> { return twice; });
  Twice();
}

void Picture::SetTwice(std::function<std::optional<Picture>()> decode) {
  if (Empty() || !decode) {
    twice_.reset();
    return;
  }
  twice_ = std::make_shared<Twin>();
  twice_->decode = std::move(decode);
}

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    return DecodeJpeg(bytes);
  }
  return std::nullopt;
}

}  // namespace ui

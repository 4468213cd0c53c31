/*
 * Holds ARGB pixels behind a shared block, either given at once or decoded on first use. Size and
 * id are known from the start, so only asking for pixels triggers the decoder, which runs under a
 * once flag and is then dropped. A picture may also carry a twin of double size that is made in
 * the same lazy way.
 */
#include "ui/picture.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace ui {

namespace {
std::uint64_t NextPictureId() {
  // Ids start at 1 because Id() returns 0 for an empty picture.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
const std::vector<std::uint32_t> kNoPixels;
}  // namespace

// The pixels, or what decodes them, shared by every copy of the picture. They never
// change once decoded.
struct Picture::Data {
  int width = 0;
  int height = 0;
  std::uint64_t id = 0;
  std::once_flag decodedOnce;
  std::atomic<bool> decoded{false};
  std::function<std::optional<Picture>()> decode;
  std::vector<std::uint32_t> pixels;

  const std::vector<std::uint32_t>& Ready() {
    // Pictures built from pixels have no decoder and must always leave here; their constructor
    // sets the flag for that.
    if (decoded.load(std::memory_order_acquire)) return pixels;
    std::call_once(decodedOnce, [this] {
      std::optional<Picture> picture = decode();
      decode = nullptr;  // whatever it held is needed no more
      if (picture && picture->Width() == width && picture->Height() == height) {
        pixels = picture->Pixels();
      } else {
        // A failed decode or a wrong size gives all-zero pixels of the promised size, so the index
        // Pixel() computes stays in range.
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0U);
      }
      // Set last: a thread that sees the flag also sees the finished pixels.
      decoded.store(true, std::memory_order_release);
    });
    return pixels;
  }
};

Picture::Picture(int width, int height, std::vector<std::uint32_t> argb) {
  if (width <= 0 || height <= 0 ||
      argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("Picture: pixel count does not match its size");
  }
  data_ = std::make_shared<Data>();
  data_->width = width;
  data_->height = height;
  data_->id = NextPictureId();
  data_->pixels = std::move(argb);
  data_->decoded = true;
}

Picture Picture::Deferred(int width, int height, std::function<std::optional<Picture>()> decode) {
  if (width <= 0 || height <= 0 || !decode) throw std::invalid_argument("Picture: a deferred picture needs a size and a decoder");
  Picture picture;
  picture.data_ = std::make_shared<Data>();
  picture.data_->width = width;
  picture.data_->height = height;
  picture.data_->id = NextPictureId();
  picture.data_->decode = std::move(decode);
  return picture;
}

int Picture::Width() const { return data_ ? data_->width : 0; }
int Picture::Height() const { return data_ ? data_->height : 0; }
std::uint64_t Picture::Id() const { return data_ ? data_->id : 0; }

bool Picture::Decoded() const { return data_ && data_->decoded.load(std::memory_order_acquire); }

std::uint32_t Picture::Pixel(int x, int y) const {
  if (!data_ || x < 0 || y < 0 || x >= data_->width || y >= data_->height) return 0;
  return data_->Ready()[static_cast<std::size_t>(y) * data_->width + x];
}

const std::vector<std::uint32_t>& Picture::Pixels() const {
  return data_ ? data_->Ready() : kNoPixels;
}

// The bottom-left pixel. An empty picture asks for row -1 and gets 0.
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
    // A 16x16 picture accepts only a 32x32 twin. A rejected one is not tried again, and Twice()
    // stays null.
    if (!decoded || decoded->Width() != 2 * Width() || decoded->Height() != 2 * Height()) return;
    decoded->twice_.reset();
    twin.picture = std::move(decoded);
  });
  return twin.picture ? &*twin.picture : nullptr;
}

// True once the decoder has run, even if it gave no usable twin.
bool Picture::TwiceDecoded() const { return twice_ && !twice_->decode; }

void Picture::SetTwice(const Picture& twice) {
  SetTwice([twice]() -> std::optional<Picture> { return twice; });
  // Runs the size check at once and lets go of the captured copy.
  Twice();
}

void Picture::SetTwice(std::function<std::optional<Picture>()> decode) {
  if (Empty() || !decode) {
    twice_.reset();
    return;
  }
  // A fresh block, so copies made earlier keep the twin they had.
  twice_ = std::make_shared<Twin>();
  twice_->decode = std::move(decode);
}

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes);
  return std::nullopt;
}

}  // namespace ui

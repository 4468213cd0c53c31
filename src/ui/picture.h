// A decoded raster picture, cheap to copy: copies share one immutable pixel buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ui {

class Picture {
 public:
  Picture() = default;
  // Pixels are 0xAARRGGBB, row by row from the top; the vector must hold width * height.
  Picture(int width, int height, std::vector<std::uint32_t> argb);
  // A picture whose size is known now and whose pixels are decoded by `decode` when they
  // are first read: a compiled-in picture that the first screen does not show costs
  // nothing before it. Pixels that do not decode at this size read as transparent black.
  static Picture Deferred(int width, int height, std::function<std::optional<Picture>()> decode);

  int Width() const;
  int Height() const;
  bool Empty() const { return !data_; }
  std::uint32_t Pixel(int x, int y) const;
  const std::vector<std::uint32_t>& Pixels() const;
  // Distinct for every decoded buffer and shared by its copies; front ends key caches on it.
  std::uint64_t Id() const;
  // Whether the pixels are decoded already; never decodes them.
  bool Decoded() const;
  // The colour a transparent picture control leaves out: that of the bottom-left pixel.
  std::uint32_t TransparentColor() const;

  // The same subject drawn at twice the size in each direction, for screens with more
  // than one device pixel per pixel; null when there is none. Copies share it, so a
  // sprite given the template's picture gets its twin too. The game's rules and sizes
  // only ever see this picture's own size. A twin given by its decoder is decoded here,
  // on the first call, so that a screen of one device pixel per pixel never pays for it.
  const Picture* Twice() const;
  // Whether the twin is decoded already (or was given decoded); never decodes it.
  bool TwiceDecoded() const;
  // Each replaces the twin. A twin that is not exactly twice this picture's size is
  // none; `decode` runs at most once, whichever copy asks first.
  void SetTwice(const Picture& twice);
  void SetTwice(std::function<std::optional<Picture>()> decode);

 private:
  struct Data;
  struct Twin;
  std::shared_ptr<Data> data_;
  std::shared_ptr<Twin> twice_;
};

// Decoders for the formats the game ships. Each returns nothing for bytes it cannot
// decode and never reads outside the span.
std::optional<Picture> DecodeBmp(std::span<const std::uint8_t> bytes);
// Picks the decoder by the leading signature bytes.
std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes);
// The width and height of a bitmap, read from its header alone by the same rules as
// DecodeBmp; nothing for bytes whose header DecodeBmp would refuse.
struct PictureSize {
  int width;
  int height;
};
std::optional<PictureSize> ReadPictureSize(std::span<const std::uint8_t> bytes);

// A pointer image with its hot spot, as stored in a Windows .cur file.
struct CursorImage {
  Picture image;
  int HotX = 0;
  int HotY = 0;
};
std::optional<CursorImage> DecodeCursor(std::span<const std::uint8_t> bytes);

}  // namespace ui

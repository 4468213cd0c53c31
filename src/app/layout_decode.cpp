// Decoding the compiled-in layout pictures. Each stays encoded in the program until a
// screen first paints it (most are not on the title screen), and its twice-size twin until
// a screen of more than one device pixel per pixel paints that: at ratio 1 the twins
// would cost some 3 MB for nothing.
#include "app/layout_pictures.h"

#include <iostream>

namespace app::layout {

std::optional<ui::Picture> DecodeWithTwin(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> twice,
                                          const char* what) {
  const auto size = ui::ReadPictureSize(bytes);
  if (!size) return std::nullopt;
  auto picture = ui::Picture::Deferred(size->width, size->height, [bytes, size, what] {
    auto decoded = ui::DecodePicture(bytes);
    if (!decoded || decoded->Width() != size->width || decoded->Height() != size->height) {
      std::cerr << "jukugo-rakka: the built-in picture " << what << " cannot be decoded; it shows blank\n";
    }
    return decoded;
  });
  picture.SetTwice([twice] { return ui::DecodePicture(twice); });
  return picture;
}

std::optional<ui::Picture> DecodeIcon() {
  auto icon = ui::DecodeCursor(IconIco());
  if (!icon) return std::nullopt;
  if (auto twice = ui::DecodeCursor(IconTwice())) icon->image.SetTwice(twice->image);
  return icon->image;
}

}  // namespace app::layout

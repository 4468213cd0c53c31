// Decoding the compiled-in layout pictures. Their twice-size twins stay encoded in the
// program until a screen of more than one device pixel per pixel paints them: at ratio 1
// they would cost some 3 MB for nothing.
#include "app/layout_pictures.h"

namespace app::layout {

std::optional<ui::Picture> DecodeWithTwin(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> twice) {
  auto picture = ui::DecodePicture(bytes);
  if (!picture) return std::nullopt;
  picture->SetTwice([twice] { return ui::DecodePicture(twice); });
  return picture;
}

std::optional<ui::Picture> DecodeIcon() {
  auto icon = ui::DecodeCursor(IconIco());
  if (!icon) return std::nullopt;
  if (auto twice = ui::DecodeCursor(IconTwice())) icon->image.SetTwice(twice->image);
  return icon->image;
}

}  // namespace app::layout

// Decoding the compiled-in layout pictures together with their twice-size twins.
#include "app/layout_pictures.h"

namespace app::layout {

std::optional<ui::Picture> DecodeWithTwin(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> twice) {
  auto picture = ui::DecodePicture(bytes);
  if (!picture) return std::nullopt;
  if (auto detailed = ui::DecodePicture(twice)) picture->SetTwice(*detailed);
  return picture;
}

std::optional<ui::Picture> DecodeIcon() {
  auto icon = ui::DecodeCursor(IconIco());
  if (!icon) return std::nullopt;
  if (auto twice = ui::DecodeCursor(IconTwice())) icon->image.SetTwice(twice->image);
  return icon->image;
}

}  // namespace app::layout

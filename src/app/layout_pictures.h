// The pictures stored with the window layout, compiled into the program from
// src/app/pictures (see art/ for their sources). Each is the file's encoded bytes; the
// ...Twice ones are the same pictures drawn at twice the size, for high-DPI screens.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "ui/picture.h"

namespace app::layout {

std::span<const std::uint8_t> ImgTofu0Bmp();  // 50 x 45 plain tofu
std::span<const std::uint8_t> ImgItaBmp();    // 371 x 52 wooden board
std::span<const std::uint8_t> ImgHisanBmp();  // 198 x 178 crumbled tofu
std::span<const std::uint8_t> ImgClearBmp();  // 566 x 98 right-answer banner
std::span<const std::uint8_t> ImgRogoBmp();   // 250 x 30 credit banner
std::span<const std::uint8_t> IconIco();      // 32 x 32 window and application icon

std::span<const std::uint8_t> ImgTofu0Twice();
std::span<const std::uint8_t> ImgItaTwice();
std::span<const std::uint8_t> ImgHisanTwice();
std::span<const std::uint8_t> ImgClearTwice();
std::span<const std::uint8_t> ImgRogoTwice();
std::span<const std::uint8_t> IconTwice();

// A layout picture of the size its header declares, with its twice-size twin attached;
// each is decoded when first drawn, so both spans must outlive the picture (the compiled-in
// ones live as long as the program). Nothing for bytes with no readable header; `what`
// names the picture on standard error if its pixels fail to decode later.
std::optional<ui::Picture> DecodeWithTwin(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> twice,
                                          const char* what);
// The window and About icon with its twin, both decoded: the window system takes every
// size of the icon when the window opens.
std::optional<ui::Picture> DecodeIcon();

}  // namespace app::layout

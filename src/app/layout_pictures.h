// The pictures stored with the window layout, compiled into the program from
// src/app/pictures (see art/ for their sources). Each is the file's encoded bytes.
#pragma once

#include <cstdint>
#include <span>

namespace app::layout {

std::span<const std::uint8_t> ImgTofu0Bmp();  // 50 x 45 plain tofu
std::span<const std::uint8_t> ImgItaBmp();    // 371 x 52 wooden board
std::span<const std::uint8_t> ImgHisanBmp();  // 198 x 178 crumbled tofu
std::span<const std::uint8_t> ImgClearBmp();  // 566 x 98 right-answer banner
std::span<const std::uint8_t> ImgRogoJpg();   // 250 x 30 credit banner
std::span<const std::uint8_t> IconIco();      // 32 x 32 window and application icon

}  // namespace app::layout

// The built-in question table.
#pragma once

#include <array>
#include <string_view>

namespace bank {

inline constexpr int kBuiltinIdiomCount = 150;

struct BuiltinIdiom {
  std::u16string_view Jukugo;  // four UTF-16 units, one per tofu block
  std::u16string_view Yomi;    // reading in hiragana
  std::u16string_view Imi;     // meaning
};

// Entry k of the game (1..150) is element k-1.
extern const std::array<BuiltinIdiom, kBuiltinIdiomCount> kBuiltinIdioms;

}  // namespace bank

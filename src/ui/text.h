// Small text helpers for captions.
#pragma once

#include <string>

namespace ui {

// Decimal digits of n, with a leading "-" for negatives.
inline std::u16string IntToStr(long long n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

}  // namespace ui

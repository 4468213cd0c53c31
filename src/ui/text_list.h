// A list of UTF-16 texts kept end to end in one buffer: a few bytes of bookkeeping per
// text instead of a string object each, so a list of many short texts costs little more
// than its characters.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class TextList {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::u16string_view operator[](std::size_t k) const {
    const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
    return std::u16string_view(units_).substr(begin, ends_[k] - begin);
  }
  std::u16string_view at(std::size_t k) const {
    if (k >= size()) throw std::out_of_range("TextList::at");
    return (*this)[k];
  }

  void reserve(std::size_t count, std::size_t units) {
    ends_.reserve(count);
    units_.reserve(units);
  }
  void push_back(std::u16string_view text) {
    if (units_.size() + text.size() > UINT32_MAX) throw std::length_error("TextList is full");
    units_.append(text);
    ends_.push_back(static_cast<std::uint32_t>(units_.size()));
  }
  // Keeps the first `count` texts (all of them when there are fewer).
  void truncate(std::size_t count) {
    if (count >= ends_.size()) return;
    ends_.resize(count);
    units_.resize(count == 0 ? 0 : ends_.back());
  }
  void clear() {
    units_.clear();
    units_.shrink_to_fit();
    ends_.clear();
    ends_.shrink_to_fit();
  }

 private:
  std::u16string units_;
  std::vector<std::uint32_t> ends_;  // where each text ends in units_
};

}  // namespace ui

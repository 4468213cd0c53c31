// The dictionary's idioms, data/辞書の四字熟語.txt in the program's data (made at build
// time, in the added-questions layout): read once, the first time something needs it (the
// player's choice of 辞書の四字熟語, or a due idiom whose texts only the pack has), never at
// start-up. A file that cannot be read gives no entries, and is named once on standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bank/added_questions.h"

namespace bank {

class DictionaryPack {
 public:
  void SetPath(std::string path);
  const std::string& Path() const { return path_; }
  // The file is there (a look at the folder, nothing read).
  bool Exists() const { return exists_; }
  // Read already (or tried).
  bool Loaded() const { return read_; }

  // Its entries in file order; nothing when it is absent or cannot be read.
  const AddedQuestions* Entries();
  // The entry of one idiom (the first, should it come twice); its index in Entries().
  std::optional<std::size_t> Find(std::u16string_view jukugo);

 private:
  std::string path_;
  bool exists_ = false;
  bool read_ = false;
  std::optional<AddedQuestions> entries_;
  std::unordered_map<std::u16string_view, std::size_t> index_;  // views into entries_
};

}  // namespace bank

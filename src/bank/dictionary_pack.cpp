/*
 * Loads an idiom file on demand and finds idioms in it by text. SetPath forgets the earlier file's
 * entries; the first Entries call after it parses the new file, and Find goes through Entries, so
 * neither needs a separate load step.
 */
#include "bank/dictionary_pack.h"

#include <iostream>
#include <new>

#include "ui/file_io.h"

namespace bank {

void DictionaryPack::SetPath(std::string path) {
  path_ = std::move(path);
  exists_ = ui::FileExists(path_);
  read_ = false;
  entries_.reset();
  index_.clear();
}

const AddedQuestions* DictionaryPack::Entries() {
  if (!read_) {
    // Set before the read, so a failed one is not repeated until SetPath.
    read_ = true;
    if (exists_) {
      try {
        entries_ = ReadAddedQuestionsFile(path_);  // names its own trouble on standard error
        if (entries_) {
          index_.reserve(entries_->Jukugo.size());
          // emplace keeps the first index of a repeated idiom.
          for (std::size_t k = 0; k < entries_->Jukugo.size(); ++k) index_.emplace(entries_->Jukugo[k], k);
        }
      } catch (const std::bad_alloc&) {
        std::cerr << "jukugo-rakka: not enough memory for the idioms of " << path_ << "; none this time\n";
        entries_.reset();
        index_.clear();
      }
    }
  }
  return entries_ ? &*entries_ : nullptr;
}

std::optional<std::size_t> DictionaryPack::Find(std::u16string_view jukugo) {
  if (!Entries()) return std::nullopt;
  const auto it = index_.find(jukugo);
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

}  // namespace bank

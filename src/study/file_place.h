// Where a study file lives, or why the game may touch no file at all (no home folder is
// known): then the file reads as empty or as its defaults, and every change fails with the
// reason, naming the file it would have had.
#pragma once

#include <string>

namespace study {

class FilePlace {
 public:
  void SetPath(std::string path) {
    path_ = std::move(path);
    noPlace_.clear();
  }
  void SetNoPlace(std::string shownPath, std::string reason) {
    path_ = std::move(shownPath);
    noPlace_ = std::move(reason);
  }
  const std::string& Path() const { return path_; }

 protected:
  std::string path_;
  std::string noPlace_;  // why there is no file to touch; empty when there is one
};

}  // namespace study

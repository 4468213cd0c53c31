// What a change of a study file could not do, or had to do first, kept for the player to
// be told when the game next waits for them, and told once: a file that cannot be written
// is not told again after every verdict, only after a write has succeeded in between, or
// when the player asks for a change themselves.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace study {

struct FileTrouble {
  enum class Kind {
    NotWritten,  // Detail: the reason
    Unreadable,  // it could not be read and was kept aside; Detail: the name it got
    Misshapen,   // it held lines outside the groups and was kept aside; Detail: as above
    LeftAlone,   // it could not be read, and is not written while it cannot; Detail: empty
  };
  Kind What;
  std::string Path;
  std::string Detail;
  friend bool operator==(const FileTrouble&, const FileTrouble&) = default;
};

class TroubleLog {
 public:
  void Report(FileTrouble t) {
    auto known = [&](const std::vector<FileTrouble>& list) { return std::find(list.begin(), list.end(), t) != list.end(); };
    if (!known(waiting_) && !known(told_)) waiting_.push_back(std::move(t));
  }
  std::vector<FileTrouble> Take() {
    told_.insert(told_.end(), waiting_.begin(), waiting_.end());
    return std::exchange(waiting_, {});
  }
  // A write succeeded, or the player asked for one: what fails next is told again.
  void Forgive() { told_.clear(); }
  // The file has been written: what kept it from being written or read has passed, and is
  // not told, even when it has not been told yet.
  void Passed(const std::string& path) {
    auto gone = [&](const FileTrouble& t) {
      return t.Path == path && (t.What == FileTrouble::Kind::NotWritten || t.What == FileTrouble::Kind::LeftAlone);
    };
    std::erase_if(waiting_, gone);
    std::erase_if(told_, gone);
  }

 private:
  std::vector<FileTrouble> waiting_;
  std::vector<FileTrouble> told_;
};

}  // namespace study

// Bounded reads of regular files and crash-safe whole-file writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// A regular file (or a link to one) is there.
bool FileExists(const std::string& path);
// Anything is there: a file of any kind, a folder, or a link to one.
bool PathExists(const std::string& path);

// The largest whole file a reader takes unless it says otherwise: far above any picture or
// pointer of the game, far below what would strain the machine.
inline constexpr std::size_t kReadLimit = 64u << 20;

// A regular file opened for reading. Opening never blocks and never reads: a FIFO, a
// device or a folder is refused by what the open descriptor turns out to be.
class ReadableFile {
 public:
  // Nothing when the path is missing, is not a regular file or cannot be opened; every
  // case but a missing file puts one line on standard error.
  static std::optional<ReadableFile> Open(const std::string& path);
  ReadableFile(ReadableFile&& other) noexcept;
  ReadableFile& operator=(ReadableFile&& other) noexcept;
  ~ReadableFile();

  // Up to n bytes from offset; 0 at the end of the file; nothing on a read error (after one
  // line on standard error).
  std::optional<std::size_t> ReadAt(std::uint64_t offset, char* buffer, std::size_t n) const;
  std::uint64_t SizeWhenOpened() const { return size_; }
  const std::string& Path() const { return path_; }

 private:
  ReadableFile(int fd, std::uint64_t size, std::string path) : fd_(fd), size_(size), path_(std::move(path)) {}
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::string path_;
};

// The whole file, when it is a regular file of at most maxBytes. Anything else gives
// nothing; a file that is there but is refused or fails puts one line on standard error.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes = kReadLimit);

// The first count bytes of a regular file, fewer when it is shorter; nothing as above.
std::optional<std::string> ReadFileHead(const std::string& path, std::size_t count);

// Whether a file can really be created in the folder (permission bits are not trusted:
// root passes them, a read-only mount does not). Leaves nothing behind.
bool CanCreateFileIn(const std::string& folder);

// Copies a file whole; false when it cannot be read or written.
bool CopyFileTo(const std::string& from, const std::string& to);

// Our own temporaries carry a mark no player types: a hidden name with the program's
// infix, beside the file they replace (".record1.dat.jukugo-tmp-Ab12Cd"). The start-up
// clean-up removes only names of this form, never a name that merely looks like a backup.
inline constexpr std::string_view kTemporaryInfix = ".jukugo-tmp-";
// "<folder>/.<name>.jukugo-tmp-", the start of every temporary name of writes of `path`.
std::string TemporaryPrefix(const std::string& path);

// The file a write of `path` replaces or makes: `path` itself when it is a regular file
// or nothing is there; when it is a symbolic link (or a chain of them) of the process's
// own user, the name the chain ends at: that regular file, or, when only the file is
// missing and its folder is there, the file the write makes. A link is never replaced:
// one that points into a folder not there right now, that loops, that ends at anything
// but a regular file, or that another user made (in a folder others can write, it could
// name any file of ours) gives nothing, with the reason in *why (a clause in the player's
// Japanese naming where the link points).
std::optional<std::string> WriteTarget(const std::string& path, std::string* why);

// Why a file operation failed, in the player's words: the game's own Japanese for the
// usual reasons (no space, no permission, a read-only place, a file too large, busy), the
// system's own text otherwise (translated where the system has the player's language).
// A clause without a full stop, as every reason the file functions give.
std::string FailureReason(int errnum);

// Replaces the file's content so that it is, at every moment, either the whole old
// content or the whole new one: a temporary file (see kTemporaryInfix) in the folder of
// the file replaced is written, flushed to the disk and renamed over the old one. A link
// is written through (see WriteTarget) and stays a link; a link that cannot be written
// through fails the write, and stays as it is. The new file keeps the old one's
// permission bits; a file that did not exist gets 0666 less the umask, as any new file
// does. On failure nothing of the old file changes, the temporary file is removed and the
// reason, naming the folder that refused when it was not the path's own, is put into
// *error: the step that failed with the system's reason in brackets, a clause in the
// player's Japanese that the message showing it ends with "。".
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

// Tests watch every write at its one moment that matters: the temporary is written and
// still locked, and the old file not yet replaced. The watcher runs on the writing
// thread; set it while no write is in flight. An empty function removes it.
void WatchWritesForTesting(std::function<void(const std::string& path, const std::string& temporary)> watcher);

// Removes the temporaries that writes of `path` left behind when their process died,
// beside the path and beside the file a link there names. A temporary that a running
// write still holds (another instance of the game) stays.
void RemoveStaleTemporaries(const std::string& path);

// An exclusive lock on a file of our own (created when missing, never removed), held for
// the object's life: two games saving into one folder take turns. A game waits up to
// `waitSteps` times 10 ms for another to finish. Where the lock's name is taken by
// something that is not a regular file (a link, a folder, a FIFO), the folder itself is
// locked instead, which every game finding the same name does alike; standard error
// says so once.
class FileLock {
 public:
  // The reason a write gives when the lock stayed busy, in the clause form of the others.
  static constexpr std::string_view kBusyReason = "ほかのゲームが同じフォルダーに保存している最中です";
  enum class State {
    Held,
    Busy,          // another game held it all the while
    Unavailable,   // the lock file cannot be made (a read-only folder): nothing is held
  };
  static FileLock Take(const std::string& path, int waitSteps);
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&&) = delete;
  ~FileLock();
  State GetState() const { return state_; }

 private:
  FileLock(int fd, State state) : fd_(fd), state_(state) {}
  int fd_ = -1;
  State state_;
};

// Renames the file to "<path><suffix>", or "<path><suffix>-2", -3 ... when that name is
// taken, never replacing another file; the name it got goes into *keptAs. True also when
// the file has gone meanwhile (*keptAs is then empty).
bool KeepAside(const std::string& path, const std::string& suffix, std::string* keptAs, std::string* error);

}  // namespace ui

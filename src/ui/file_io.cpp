#include "ui/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <mutex>
#include <set>
#include <new>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

namespace {

void ReportUnreadable(const std::string& path, const std::string& why) {
  std::cerr << "jukugo-rakka: cannot read " << path << ": " << why << "\n";
}

}  // namespace

std::optional<ReadableFile> ReadableFile::Open(const std::string& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) ReportUnreadable(path, std::strerror(errno));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    ReportUnreadable(path, "not a regular file");
    return std::nullopt;
  }
  return ReadableFile(fd, static_cast<std::uint64_t>(st.st_size), path);
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), path_(std::move(other.path_)) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    path_ = std::move(other.path_);
  }
  return *this;
}

ReadableFile::~ReadableFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::size_t> ReadableFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t n) const {
  for (;;) {
    ssize_t got = ::pread(fd_, buffer, n, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    ReportUnreadable(path_, std::strerror(errno));
    return std::nullopt;
  }
}

namespace {

// Up to `want` bytes from the start; one byte more than a whole-file reader allows tells
// it that the file is too large, whatever its size said when it was opened.
std::optional<std::string> ReadPrefix(const ReadableFile& file, std::size_t want) {
  std::string data(static_cast<std::size_t>(std::min<std::uint64_t>(file.SizeWhenOpened(), want)), '\0');
  std::size_t have = 0;
  for (;;) {
    if (have == data.size()) {
      if (have == want) break;
      // The file grew since it was opened.
      data.resize(std::min(want, have + (64u << 10)));
    }
    auto got = file.ReadAt(have, data.data() + have, data.size() - have);
    if (!got) return std::nullopt;
    if (*got == 0) break;
    have += *got;
  }
  data.resize(have);
  return data;
}

// ReadPrefix, with a failed allocation reported like any other failure to read.
std::optional<std::string> ReadPrefixOrReport(const ReadableFile& file, std::size_t want) {
  try {
    return ReadPrefix(file, want);
  } catch (const std::bad_alloc&) {
    ReportUnreadable(file.Path(), "not enough memory");
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes) {
  auto file = ReadableFile::Open(path);
  if (!file) return std::nullopt;
  auto tooLarge = [&] {
    ReportUnreadable(path, "larger than " + std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  };
  if (file->SizeWhenOpened() > maxBytes) return tooLarge();
  auto data = ReadPrefixOrReport(*file, maxBytes + 1);
  if (data && data->size() > maxBytes) return tooLarge();
  return data;
}

std::optional<std::string> ReadFileHead(const std::string& path, std::size_t count) {
  auto file = ReadableFile::Open(path);
  if (!file) return std::nullopt;
  return ReadPrefixOrReport(*file, count);
}

namespace {

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool CanCreateFileIn(const std::string& folder) {
  std::string tmpl = folder + "/.write-test.XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(name.data());
  return true;
}

bool CopyFileTo(const std::string& from, const std::string& to) {
  auto bytes = ReadFileBytes(from);
  return bytes && WriteFileAtomically(to, *bytes, nullptr);
}

namespace {

constexpr std::size_t kTempSuffixLength = 6;
constexpr char kTempAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsTempAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string BaseName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the name in the folder still stands for the open file.
bool NamesFile(int dir, const char* name, int fd) {
  struct stat byName {}, byFd {};
  return ::fstatat(dir, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &byFd) == 0 &&
         byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}

// Creates a temporary for writes of `path` as a new file (0666 less the umask) and takes
// an exclusive lock on it, held until the descriptor is closed: the sign to the start-up
// clean-up of any instance that the temporary is alive. Returns -1 with errno set on
// failure.
int CreateLockedTemporary(const std::string& path, std::string* name) {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kTempAlphabet - 2);
  const std::string prefix = TemporaryPrefix(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = prefix;
    for (std::size_t i = 0; i < kTempSuffixLength; ++i) candidate += kTempAlphabet[pick(random)];
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // A clean-up may have locked and removed it between our open and our lock; then
    // the name no longer stands for our file and we start over with another.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      continue;
    }
    if (!NamesFile(AT_FDCWD, candidate.c_str(), fd)) {
      ::close(fd);
      continue;
    }
    *name = std::move(candidate);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

// Removes the unlocked temporaries "<prefix>XXXXXX" of one folder.
void RemoveStaleIn(const std::string& folderPath, const std::string& prefix) {
  DIR* folder = ::opendir(folderPath.c_str());
  if (!folder) return;
  const int dir = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name(entry->d_name);
    if (name.size() != prefix.size() + kTempSuffixLength || !name.starts_with(prefix)) continue;
    const std::string_view suffix = name.substr(prefix.size());
    if (!std::all_of(suffix.begin(), suffix.end(), IsTempAlphabet)) continue;
    // A lock needs an open file, in either direction: a write may have given its
    // temporary a write-only mode of the file it replaces.
    int fd = ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::openat(dir, entry->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A write in progress holds its lock until its temporary has been renamed away.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        NamesFile(dir, entry->d_name, fd)) {
      ::unlinkat(dir, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(folder);
}

}  // namespace

std::string TemporaryPrefix(const std::string& path) {
  return FolderOf(path) + "/." + BaseName(path) + std::string(kTemporaryInfix);
}

std::optional<std::string> WriteTarget(const std::string& path, std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // The kernel's own limit on links followed in one lookup.
  constexpr int kMaxLinks = 40;
  std::string current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (current == path) return path;  // no file yet: made by the write
      if (errno != ENOENT) return refuse("リンク先「" + current + "」にたどり着けません（" + FailureReason(errno) + "）");
      // A link to a file not there right now: made through the link when its folder is
      // there, and waited for when it is not (a stick not plugged in, a folder not mounted).
      struct stat folder {};
      if (::stat(FolderOf(current).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode)) return current;
      return refuse("リンク先「" + current + "」のフォルダーが今はありません");
    }
    if (S_ISREG(st.st_mode)) return current;
    if (!S_ISLNK(st.st_mode)) {
      if (current == path) return path;  // the rename that replaces it says what is wrong
      return refuse("リンク先「" + current + "」はファイルではありません");
    }
    // Only a link of our own is followed: in a folder others may write, theirs could point
    // at any file of ours. It is not replaced either.
    if (st.st_uid != ::geteuid()) return refuse("ほかのユーザーが作ったリンクなので、リンク先には書き込みません");
    std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= to.size()) {
      return refuse("リンクが書き込みの途中で変わりました");
    }
    to.resize(static_cast<std::size_t>(n));
    current = to.front() == '/' ? to : FolderOf(current) + "/" + to;
  }
  return refuse("リンクが輪になっていて、リンク先がたどれません");
}

std::string FailureReason(int errnum) {
  switch (errnum) {
    case ENOSPC:
    case EDQUOT:
      return "ディスクの空きが足りません";
    case EACCES:
    case EPERM:
      return "書き込む権限がありません";
    case EROFS:
      return "読み取り専用の場所なので書き込めません";
    case EFBIG:
      return "ファイルが大きすぎます";
    case EBUSY:
    case ETXTBSY:
      return "ほかのプログラムが使用中です";
    case ENOMEM:
      return "メモリが足りません";
    default: {
      // Qt sets the player's locale at start-up, so glibc answers in their language. The
      // notebook's writer asks from its own thread: the reentrant form.
      char buffer[256];
      return strerror_r(errnum, buffer, sizeof buffer);
    }
  }
}

namespace {
std::function<void(const std::string&, const std::string&)> writeWatcher;
}  // namespace

void WatchWritesForTesting(std::function<void(const std::string& path, const std::string& temporary)> watcher) {
  writeWatcher = std::move(watcher);
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  // The step that failed, then the system's reason in brackets: a sentence the box ends.
  auto fail = [&](const std::string& what) {
    if (error) *error = what + "（" + FailureReason(errno) + "）";
    return false;
  };
  std::string linkTrouble;
  const std::optional<std::string> found = WriteTarget(path, &linkTrouble);
  if (!found) {
    if (error) *error = linkTrouble;
    return false;
  }
  const std::string& target = *found;
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  std::string tmp;
  int fd = CreateLockedTemporary(target, &tmp);
  if (fd < 0) {
    // Through a link the folder that refused is not the one the player sees in the name.
    std::string what = "一時ファイルを作れませんでした";
    if (target != path) what = "フォルダー「" + FolderOf(target) + "」に" + what;
    return fail(what);
  }
  auto abandon = [&](const char* what) {
    int saved = errno;
    ::unlink(tmp.c_str());
    ::close(fd);
    errno = saved;
    return fail(what);
  };
  // Only the permission bits: a saved game has no business being set-user-ID. A file
  // system without modes (a FAT stick) refuses, and the save goes on all the same.
  if (replacing) ::fchmod(fd, old.st_mode & 0777);
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) return abandon("最後まで書き込めませんでした");
  if (writeWatcher) writeWatcher(path, tmp);
  // Renamed while still locked, so no clean-up takes it for a leftover on the way.
  if (::rename(tmp.c_str(), target.c_str()) != 0) return abandon("元のファイルと置き換えられませんでした");
  // The data is on the disk already (fsync), so a late error of close changes nothing.
  ::close(fd);
  // Make the rename itself durable.
  int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void RemoveStaleTemporaries(const std::string& path) {
  RemoveStaleIn(FolderOf(path), "." + BaseName(path) + std::string(kTemporaryInfix));
  const std::optional<std::string> target = WriteTarget(path, nullptr);
  if (target && *target != path) RemoveStaleIn(FolderOf(*target), "." + BaseName(*target) + std::string(kTemporaryInfix));
}

namespace {

// A lock file's name taken by a link, a folder or a FIFO: the folder is locked instead.
// Told once per name in a run.
int OpenFolderAsLock(const std::string& path) {
  // Never destroyed: a write at exit (the display gone) may still come here.
  static auto* toldLock = new std::mutex;
  static auto* told = new std::set<std::string>;
  {
    std::lock_guard guard(*toldLock);
    if (told->insert(path).second) {
      std::cerr << "jukugo-rakka: " << path << " is not a regular file; the folder " << FolderOf(path)
                << " is locked instead\n";
    }
  }
  return ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

FileLock FileLock::Take(const std::string& path, int waitSteps) {
  // Never through a link, never blocking on a FIFO someone put there.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  // A lock file this player may only read (another user's, or made read-only) locks all
  // the same: flock needs no write access.
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  const bool notAFile = fd < 0 ? errno == ELOOP || errno == EISDIR || errno == ENXIO : false;
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = OpenFolderAsLock(path);
  } else if (notAFile) {
    fd = OpenFolderAsLock(path);
  }
  if (fd < 0) return FileLock(-1, State::Unavailable);
  for (int step = 0;; ++step) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FileLock(fd, State::Held);
    const State state = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
    if (state != State::Busy || step >= waitSteps) {
      ::close(fd);
      return FileLock(-1, state);
    }
    const timespec pause{0, 10'000'000};
    ::nanosleep(&pause, nullptr);
  }
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)), state_(other.state_) {}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool KeepAside(const std::string& path, const std::string& suffix, std::string* keptAs, std::string* error) {
  keptAs->clear();
  for (int n = 1; n <= 1000; ++n) {
    std::string candidate = path + suffix + (n == 1 ? std::string() : "-" + std::to_string(n));
    int rc = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without no-replace renames: look first, then rename.
      struct stat st {};
      if (::lstat(candidate.c_str(), &st) == 0) continue;
      rc = ::rename(path.c_str(), candidate.c_str());
    }
    if (rc == 0) {
      *keptAs = std::move(candidate);
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT && !FileExists(path)) return true;
    if (error) *error = "別の名前に変えて残せませんでした（" + FailureReason(errno) + "）";
    return false;
  }
  if (error) *error = "別の名前に変えて残せませんでした（空いている名前がありません）";
  return false;
}

}  // namespace ui

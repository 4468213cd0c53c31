#include "ui/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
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

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes) {
  auto file = ReadableFile::Open(path);
  if (!file) return std::nullopt;
  if (file->SizeWhenOpened() > maxBytes) {
    ReportUnreadable(path, "larger than " + std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  }
  try {
    auto data = ReadPrefix(*file, maxBytes == static_cast<std::size_t>(-1) ? maxBytes : maxBytes + 1);
    if (data && data->size() > maxBytes) {
      ReportUnreadable(path, "larger than " + std::to_string(maxBytes) + " bytes");
      return std::nullopt;
    }
    return data;
  } catch (const std::bad_alloc&) {
    ReportUnreadable(path, "not enough memory");
    return std::nullopt;
  }
}

std::optional<std::string> ReadFileHead(const std::string& path, std::size_t count) {
  auto file = ReadableFile::Open(path);
  if (!file) return std::nullopt;
  try {
    return ReadPrefix(*file, count);
  } catch (const std::bad_alloc&) {
    ReportUnreadable(path, "not enough memory");
    return std::nullopt;
  }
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

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    return false;
  };
  std::string tmpl = path + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file");
  std::string tmp(name.data());
  // mkostemp creates the file for the owner only; a saved game is as readable as any file.
  ::fchmod(fd, 0644);
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot write");
  }
  if (::close(fd) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot write");
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot replace the file");
  }
  // Make the rename itself durable.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace ui

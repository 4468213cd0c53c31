/*
 * Works out the player's home and data folders and shortens paths for display. XdgDataHome and
 * HomeFolder apply the rules to values passed in, and the OfThisProcess functions feed them the
 * real environment and HomeOfUser. The user database is asked only when HOME is not absolute.
 */
#include "ui/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace ui {

namespace {

bool Absolute(const char* path) { return path && path[0] == '/'; }

// The home folder of the process's real user, or empty.
std::string HomeOfUser() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 4096);
  for (;;) {
    passwd entry {};
    passwd* found = nullptr;
    const int rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    // The entry's strings must fit in the buffer, so it doubles on ERANGE until it holds 1 MiB;
    // after that the lookup gives an empty string.
    if (rc == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // pw_dir points into the local buffer, so it is copied out before returning.
    return rc == 0 && found && found->pw_dir ? std::string(found->pw_dir) : std::string();
  }
}

}  // namespace

std::string XdgDataHome(const char* xdgDataHome, const char* home,
                        const std::function<std::string()>& homeFromUserDatabase) {
  if (Absolute(xdgDataHome)) return xdgDataHome;
  const std::string folder = HomeFolder(home, homeFromUserDatabase);
  if (folder.empty()) return {};
  // The root folder is dropped here, or the result would begin with "//".
  return (folder == "/" ? std::string() : folder) + "/.local/share";
}

std::string XdgDataHomeOfThisProcess() {
  return XdgDataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), HomeOfUser);
}

std::string HomeFolder(const char* home, const std::function<std::string()>& homeFromUserDatabase) {
  std::string folder = Absolute(home) ? std::string(home) : homeFromUserDatabase();
  if (!Absolute(folder.c_str())) return {};
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string HomeFolderOfThisProcess() { return HomeFolder(std::getenv("HOME"), HomeOfUser); }

std::string ShownPath(std::string_view path, std::string_view home) {
  // The separator check keeps "/h/ab" from counting as inside "/h/a". "/h/a/x" becomes "~/x",
  // while "/h/a" and "/h/a/" stay as they are.
  if (home.empty() || home == "/" || path.size() <= home.size() + 1 || path.substr(0, home.size()) != home ||
      path[home.size()] != '/') {
    return std::string(path);
  }
  return "~" + std::string(path.substr(home.size()));
}

}  // namespace ui

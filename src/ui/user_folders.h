// The player's own data folder, by the XDG base-directory rules.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ui {

// $XDG_DATA_HOME when it is an absolute path (a relative or empty one is ignored, as the
// rules say); otherwise $HOME/.local/share, where a HOME that is unset, empty or
// relative gives way to the home folder of the user database. Empty when no absolute
// home is known at all: then the game has no data folder of the player's.
std::string XdgDataHome(const char* xdgDataHome, const char* home,
                        const std::function<std::string()>& homeFromUserDatabase);

// The same for this process: its environment, and its real user's entry (getpwuid_r).
std::string XdgDataHomeOfThisProcess();

// The home folder the same rules take ($HOME when absolute, else the user database's),
// without a trailing "/"; empty when none is absolute.
std::string HomeFolder(const char* home, const std::function<std::string()>& homeFromUserDatabase);
std::string HomeFolderOfThisProcess();

// A path as the player is shown it: "~/…" for one inside `home`, as it stands otherwise
// (and with no home known, or home the root folder).
std::string ShownPath(std::string_view path, std::string_view home);

}  // namespace ui

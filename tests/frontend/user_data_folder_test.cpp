// The real platform's data folder of the player, from the real environment.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "qt/qt_platform.h"
#include "support/child_process.h"

namespace {

TEST(PlatformDataFolder, IgnoresARelativeXdgDataHomeAndFindsTheHomeOfTheUserWithoutHome) {
  testing_support::InChild([] {
    // One platform object answers under three environments in turn, so the folder has to be worked
    // out at each call, not kept from construction.
    qtfront::QtPlatform platform;
    setenv("XDG_DATA_HOME", "rel/share", 1);
    setenv("HOME", "/tmp/player", 1);
    EXPECT_EQ(platform.UserDataFolder(), "/tmp/player/.local/share") << "never a folder below the working one";
    setenv("XDG_DATA_HOME", "/tmp/share", 1);
    EXPECT_EQ(platform.UserDataFolder(), "/tmp/share");
    // With neither variable set, the expected home comes from the password database by real user
    // id; a user without an entry ends the check at the assertion.
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(platform.UserDataFolder(), std::string(entry->pw_dir) + "/.local/share") << "never the root folder's";
  });
}

}  // namespace

// The player's data folder by the XDG rules, and nothing outside them.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "support/child_process.h"
#include "ui/user_folders.h"

namespace {

TEST(UserDataFolder, FollowsTheXdgRulesAndIgnoresWhatTheyCallInvalid) {
  struct Row {
    const char* what;
    const char* xdg;
    const char* home;
    std::string database;  // the home folder of the user's entry
    std::string expected;
  };
  // The order of choice is an absolute XDG_DATA_HOME, then an absolute HOME, then an absolute home
  // from the database, and an empty result when none is left. With "rel", "home/p" and "/root" the
  // first two drop out, which gives "/root/.local/share". A slash at the end of the home is not
  // doubled, even when the home is "/".
  const Row rows[] = {
      {"an absolute XDG_DATA_HOME", "/data/share", "/home/p", "/home/db", "/data/share"},
      {"a relative XDG_DATA_HOME is ignored", "rel/share", "/home/p", "/home/db", "/home/p/.local/share"},
      {"an empty XDG_DATA_HOME is ignored", "", "/home/p", "/home/db", "/home/p/.local/share"},
      {"no XDG_DATA_HOME", nullptr, "/home/p/", "/home/db", "/home/p/.local/share"},
      {"no HOME: the user database's", nullptr, nullptr, "/root", "/root/.local/share"},
      {"an empty HOME: the user database's", nullptr, "", "/root", "/root/.local/share"},
      {"a relative HOME: the user database's", "rel", "home/p", "/root", "/root/.local/share"},
      {"no home anywhere", nullptr, nullptr, "", ""},
      {"a relative home in the database is none", nullptr, nullptr, "home", ""},
      {"home the root folder", nullptr, "/", "/home/db", "/.local/share"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ui::XdgDataHome(r.xdg, r.home, [&] { return r.database; }), r.expected) << r.what;
  }
}

TEST(ShownPath, StartsWithATildeInsideTheHomeFolderOnly) {
  struct Row {
    const char* path;
    const char* home;
    const char* shown;
  };
  // The home must match up to a slash, so "/home/peter" is not inside "/home/p", and the home
  // folder itself keeps its full path. A home of "/" or "" shortens nothing.
  const Row rows[] = {
      {"/home/p/.local/share/jukugo-rakka/data/学習記録.tsv", "/home/p", "~/.local/share/jukugo-rakka/data/学習記録.tsv"},
      {"/home/p/x.txt", "/home/p/", "/home/p/x.txt"},  // homes come without the slash (HomeFolder)
      {"/home/peter/x.txt", "/home/p", "/home/peter/x.txt"},
      {"/home/p", "/home/p", "/home/p"},
      {"/opt/game/data/x.txt", "/home/p", "/opt/game/data/x.txt"},
      {"/x.txt", "/", "/x.txt"},
      {"/home/p/x.txt", "", "/home/p/x.txt"},
  };
  for (const Row& r : rows) EXPECT_EQ(ui::ShownPath(r.path, r.home), r.shown) << r.path << " in " << r.home;
  EXPECT_EQ(ui::HomeFolder("/home/p//", [] { return std::string(); }), "/home/p");
  EXPECT_EQ(ui::HomeFolder("rel", [] { return std::string("/root"); }), "/root");
}

TEST(UserDataFolder, OfThisProcessTakesTheHomeOfItsUserWhenHomeIsUnset) {
  // The environment and the user id belong to the whole process, so changing them here directly
  // would reach the tests that run afterwards.
  testing_support::InChild([] {
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ui::XdgDataHomeOfThisProcess(), std::string(entry->pw_dir) + "/.local/share");
    // The relative XDG_DATA_HOME must be passed over, so the result comes from HOME although both
    // are set.
    setenv("XDG_DATA_HOME", "rel/share", 1);
    setenv("HOME", "/tmp/player", 1);
    EXPECT_EQ(ui::XdgDataHomeOfThisProcess(), "/tmp/player/.local/share");
    // A user the database does not know has no home, and so no data folder.
    if (geteuid() == 0) {
      // With HOME gone and XDG_DATA_HOME still relative, only the user database is left to ask.
      unsetenv("HOME");
      // Only root may switch to an arbitrary user, hence the test of geteuid. For root, setuid
      // gives up the saved id as well, so there is no way back and this step has to be last.
      ASSERT_EQ(setuid(54321), 0);
      ASSERT_EQ(getpwuid(54321), nullptr) << "this machine knows user 54321";
      EXPECT_EQ(ui::XdgDataHomeOfThisProcess(), "");
    }
  });
}

}  // namespace

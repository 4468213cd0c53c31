// The command line as the program reads it before Qt starts: Qt's standard options go
// through to Qt with their values, --help and --version answer, and anything neither
// knows is refused with one line and the usage status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

app::CommandLineAnswer Read(std::vector<const char*> args) {
  args.insert(args.begin(), "/usr/lib/jukugo-rakka/jukugo-rakka");
  return app::ReadCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, QtsStandardOptionsStartTheGameWithTheirValuesInEveryFormQtReads) {
  const std::vector<std::vector<const char*>> lines = {
      {"-style", "fusion"},
      {"-style=fusion"},
      {"--style", "fusion"},
      {"--style=fusion"},
      {"-stylesheet", "game.qss"},
      {"-stylesheet=game.qss"},
      {"-widgetcount"},
      {"-reverse"},
      {"--reverse"},
      {"-qmljsdebugger=port:1234"},
      {"-qmljsdebugger", "port:1234"},
      {"-platform", "wayland"},
      {"-platform", "xcb:nomitshm"},
      {"--platform", "offscreen"},
      {"-platformpluginpath", "/opt/qt/plugins"},
      {"-platformtheme", "gtk3"},
      {"-plugin", "evdevtouch"},
      {"-qwindowgeometry", "800x600+10+10"},
      {"-qwindowicon", "icon.png"},
      {"-qwindowtitle", "熟語"},
      {"-session", "1234_5678"},
      {"-testability"},
      {"-display", ":1"},
      {"--display", ":1"},
      {"-geometry", "800x600"},
      {"-title", "熟語落下"},
      {"-icon", "icon.png"},
      {"-name", "jukugo"},
      {"-visual", "0x21"},
      {"-nograb"},
      {"-dograb"},
      // A value is the next argument whatever it looks like, as Qt takes it.
      {"-qwindowtitle", "--version"},
      {"-qwindowtitle", ""},
      {"-platform", "offscreen", "-style=fusion", "-reverse", "-qwindowgeometry", "800x600"},
  };
  for (const auto& line : lines) {
    const app::CommandLineAnswer a = Read(line);
    std::string shown;
    for (const char* arg : line) shown += std::string(" ") + arg;
    EXPECT_TRUE(a.startGame) << shown << " was answered: " << a.err;
    EXPECT_EQ(a.err, "") << shown;
  }
}

TEST(CommandLine, QtsOptionsMayGoWithHelpAndVersionWhichStillAnswerWithoutStarting) {
  for (const char* asked : {"--help", "--version"}) {
    const app::CommandLineAnswer alone = Read({asked});
    const app::CommandLineAnswer withQt = Read({"-platform", "offscreen", asked, "-reverse"});
    EXPECT_FALSE(withQt.startGame) << asked;
    EXPECT_EQ(withQt.exitStatus, 0) << asked;
    EXPECT_EQ(withQt.out, alone.out) << asked;
    EXPECT_EQ(withQt.err, "") << asked;
  }
}

TEST(CommandLine, WhatNeitherTheGameNorQtKnowsIsRefusedWithOneLineNamingIt) {
  struct Case {
    std::vector<const char*> line;
    const char* named;
  };
  const Case cases[] = {
      {{"--verbose"}, "「--verbose」"},
      {{"-h"}, "「-h」"},
      {{"追加問題.txt"}, "「追加問題.txt」"},
      {{"-style", "fusion", "extra"}, "「extra」"},
      // Qt reads these with their value only after a space.
      {{"-platform=offscreen"}, "「-platform=offscreen」"},
      {{"-qwindowgeometry=800x600"}, "「-qwindowgeometry=800x600」"},
      {{"-display=:1"}, "「-display=:1」"},
      // Options of earlier Qt versions on X11, which Qt 6 no longer reads.
      {{"-bg", "red"}, "「-bg」"},
      {{"-fn", "Sans"}, "「-fn」"},
      {{"-sync"}, "「-sync」"},
      // A name that only begins like a Qt option.
      {{"-stylesheets", "a.qss"}, "「-stylesheets」"},
      {{"-styles=fusion"}, "「-styles=fusion」"},
      {{"---style", "fusion"}, "「---style」"},
      // A Qt option whose value is missing.
      {{"-platform"}, "「-platform」"},
      {{"-reverse", "-style"}, "「-style」"},
      {{"--display"}, "「--display」"},
      {{"--help", "extra"}, "「extra」"},
      {{"--version", "--help"}, "「--help」"},
      {{"--help", "-style"}, "「-style」"},
  };
  for (const Case& c : cases) {
    const app::CommandLineAnswer a = Read(c.line);
    EXPECT_FALSE(a.startGame) << c.named;
    EXPECT_EQ(a.exitStatus, app::kUsageExit) << c.named;
    EXPECT_EQ(a.out, "") << c.named;
    EXPECT_EQ(a.err.find('\n'), a.err.size() - 1) << "one line: " << a.err;
    EXPECT_NE(a.err.find(c.named), std::string::npos) << a.err;
    EXPECT_NE(a.err.find("--help"), std::string::npos) << a.err;
  }
}

TEST(CommandLine, HelpLinesUpItsKeysAndItsOptionsQtsStandardOnesAmongThem) {
  const std::string help = Read({"--help"}).out;
  // The terminal column where a description begins, a Japanese character taking two.
  auto columnOf = [&](const std::string& description) {
    const std::size_t at = help.find(description);
    if (at == std::string::npos) return -1;
    int column = 0;
    for (std::size_t i = help.rfind('\n', at) + 1; i < at; ++i) {
      const auto byte = static_cast<unsigned char>(help[i]);
      if (byte < 0x80) {
        ++column;
      } else if (byte >= 0xC0) {
        column += 2;  // the first byte of a wide character
      }
    }
    return column;
  };
  const int column = columnOf("この説明を表示して終了します");
  ASSERT_GT(column, 0) << help;
  EXPECT_EQ(columnOf("名前とバージョンを表示して終了します"), column);
  EXPECT_EQ(columnOf("Qtの標準オプションを受け付けます"), column) << help;

  // The keys' table lines up too, in a terminal of either width for the characters whose
  // width it chooses: the table holds none of them.
  const int keys = columnOf("ゲームを始める、次の問題に進む");
  ASSERT_GT(keys, 0) << help;
  for (const char* description : {"問題と問題のあいだで中断する", "板を左右に動かす", "意味をヒントとして表示する",
                                  "ゲームを終了する"}) {
    EXPECT_EQ(columnOf(description), keys) << description;
  }
  for (const char* ambiguous : {"←", "→", "↓", "↑"}) EXPECT_EQ(help.find(ambiguous), std::string::npos) << ambiguous;
}

}  // namespace

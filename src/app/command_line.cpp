#include "app/command_line.h"

#include <string_view>

#ifndef JUKUGO_VERSION
#error "the build passes the project's version as JUKUGO_VERSION"
#endif

namespace app {

namespace {

// The name a player types; argv[0] is the program inside its folder, which the launcher
// of an installed game runs by its full path.
constexpr std::string_view kCommand = "jukugo-rakka";

// Read by players and packagers at a terminal. The keys are those of player_input.cpp,
// and the folders those that ChooseUserPath picks; the columns are aligned for a
// terminal that shows a Japanese character two columns wide.
constexpr std::string_view kHelp =
    "使い方: jukugo-rakka [--help | --version] [Qtの標準オプション...]\n"
    "\n"
    "熟語落下は、四字熟語を覚えるクイズゲームです。熟語の1文字を乗せた豆腐が\n"
    "落ちてくるので、マウスかキーで板を左右に動かし、板の上の3文字と並んで熟語に\n"
    "なる位置で受け止めます。\n"
    "\n"
    "操作\n"
    "  左クリック、Enterキー、下矢印キー  ゲームを始める、次の問題に進む\n"
    "  右クリック、Pキー、Pauseキー       問題と問題のあいだで中断する\n"
    "  マウス、左右の矢印キー、A・Dキー   板を左右に動かす（キーは押しているあいだ動きます）\n"
    "  中央ボタン、Spaceキー              意味をヒントとして表示する、ステージの結果を閉じる\n"
    "  Escキー                            ゲームを終了する（途中なら保存するかを聞きます）\n"
    "\n"
    "オプション\n"
    "  --help                 この説明を表示して終了します\n"
    "  --version              名前とバージョンを表示して終了します\n"
    "  -style など            Qtの標準オプションを受け付けます\n"
    "\n"
    "プレイヤーのファイル（保存したゲーム、まちがえた熟語、学習の記録、設定、自分の追加問題.txt）\n"
    "  ビルドしたフォルダーや展開したフォルダーから起動したときは、ゲームと同じ\n"
    "  フォルダーに置きます（そこに書き込めないときは、下のフォルダーに置きます）。\n"
    "  インストールしたゲームは、だれが起動しても次のフォルダーに置きます。\n"
    "    $XDG_DATA_HOME/org.example.jukugorakka/\n"
    "    （XDG_DATA_HOME が空か相対パスのときは、\n"
    "      ~/.local/share/org.example.jukugorakka/）\n";

// The options every Qt 6 program takes: those Qt documents for QGuiApplication and
// QApplication, and those its X11 platform reads. Qt reads them from the argv that main()
// hands it unchanged; the game only has to let them through. Qt also reads each with a
// doubled dash (--style), and three with their value after "=". The X11 options of
// earlier Qt versions (-bg, -fn, -sync and the like) are no longer read by Qt 6.
enum class QtValue {
  None,           // -reverse
  Next,           // -platform offscreen
  NextOrJoined,   // -style fusion, -style=fusion
};

struct QtOption {
  std::string_view name;
  QtValue value;
};

constexpr QtOption kQtOptions[] = {
    {"-qmljsdebugger", QtValue::NextOrJoined},
    {"-platform", QtValue::Next},
    {"-platformpluginpath", QtValue::Next},
    {"-platformtheme", QtValue::Next},
    {"-plugin", QtValue::Next},
    {"-qwindowgeometry", QtValue::Next},
    {"-qwindowicon", QtValue::Next},
    {"-qwindowtitle", QtValue::Next},
    {"-reverse", QtValue::None},
    {"-session", QtValue::Next},
    {"-testability", QtValue::None},
    {"-style", QtValue::NextOrJoined},
    {"-stylesheet", QtValue::NextOrJoined},
    {"-widgetcount", QtValue::None},
    // Read only when Qt draws on X11; elsewhere Qt leaves them in argv, where nothing reads them.
    {"-display", QtValue::Next},
    {"-geometry", QtValue::Next},
    {"-title", QtValue::Next},
    {"-icon", QtValue::Next},
    {"-name", QtValue::Next},
    {"-visual", QtValue::Next},
    {"-nograb", QtValue::None},
    {"-dograb", QtValue::None},
};

enum class QtArgument {
  NotQts,
  Whole,       // the option, with its value if it has one
  NeedsNext,   // the option; its value is the next argument
};

QtArgument ReadQtOption(std::string_view argument) {
  // Qt reads --style as -style.
  if (argument.starts_with("--")) argument.remove_prefix(1);
  for (const QtOption& option : kQtOptions) {
    if (argument == option.name) return option.value == QtValue::None ? QtArgument::Whole : QtArgument::NeedsNext;
    if (option.value == QtValue::NextOrJoined && argument.starts_with(option.name) &&
        argument.substr(option.name.size()).starts_with('=')) {
      return QtArgument::Whole;
    }
  }
  return QtArgument::NotQts;
}

// An argument as the error line quotes it: a control character (a newline, say) would
// break the one line into two, so each shows as "?".
std::string Quoted(std::string_view argument) {
  std::string q = "「";
  for (char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    q += (byte < 0x20 || byte == 0x7F) ? '?' : c;
  }
  return q + "」";
}

// One line: what is wrong with the quoted argument, said around it, and where the usage is.
CommandLineAnswer Refused(std::string_view before, std::string_view argument, std::string_view after) {
  CommandLineAnswer a;
  a.startGame = false;
  a.exitStatus = kUsageExit;
  a.err = std::string(kCommand) + ": " + std::string(before) + Quoted(argument) + std::string(after) + "（使い方は「" +
          std::string(kCommand) + " --help」で表示できます）\n";
  return a;
}

}  // namespace

CommandLineAnswer ReadCommandLine(int argc, const char* const* argv) {
  std::string_view asked;  // --help or --version, when given
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "--version") {
      if (!asked.empty()) return Refused("余分な引数", argument, "があります");
      asked = argument;
      continue;
    }
    switch (ReadQtOption(argument)) {
      case QtArgument::Whole:
        continue;
      case QtArgument::NeedsNext:
        // Qt takes the next argument as the value, whatever it looks like.
        if (++i == argc) return Refused("オプション", argument, "のあとに値がありません");
        continue;
      case QtArgument::NotQts:
        break;
    }
    if (!asked.empty()) return Refused("余分な引数", argument, "があります");
    if (argument.starts_with('-')) return Refused("", argument, "というオプションはありません");
    return Refused("引数", argument, "は受け付けません");
  }
  if (asked.empty()) return {};

  CommandLineAnswer a;
  a.startGame = false;
  a.out = asked == "--help" ? std::string(kHelp)
                            : "熟語落下 (" + std::string(kCommand) + ") " + JUKUGO_VERSION + "\n";
  return a;
}

}  // namespace app

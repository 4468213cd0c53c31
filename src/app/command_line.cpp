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
    "使い方: jukugo-rakka [--help | --version]\n"
    "\n"
    "熟語落下は、四字熟語を覚えるクイズゲームです。熟語の1文字を乗せた豆腐が\n"
    "落ちてくるので、マウスで板を左右に動かし、板の上の3文字と並んで熟語になる\n"
    "位置で受け止めます。\n"
    "\n"
    "操作\n"
    "  左クリック、Enterキー、↓キー  ゲームを始める、次の問題に進む\n"
    "  右クリック、Pキー、Pauseキー  問題と問題のあいだで中断する\n"
    "  マウス、←→キー、A・Dキー     板を左右に動かす（キーは押しているあいだ動きます）\n"
    "  中央ボタン、Spaceキー         意味をヒントとして表示する、ステージの結果を閉じる\n"
    "  Escキー                       ゲームを終了する（途中なら保存するかを聞きます）\n"
    "\n"
    "オプション\n"
    "  --help                 この説明を表示して終了します\n"
    "  --version              名前とバージョンを表示して終了します\n"
    "\n"
    "プレイヤーのファイル（保存したゲーム、まちがえた熟語、学習記録、自分の追加問題.txt）\n"
    "  ビルドしたフォルダーや展開したフォルダーから起動したときは、ゲームと同じ\n"
    "  フォルダーに置きます（そこに書き込めないときは、下のフォルダーに置きます）。\n"
    "  インストールしたゲームは、だれが起動しても次のフォルダーに置きます。\n"
    "    $XDG_DATA_HOME/org.example.jukugorakka/\n"
    "    （XDG_DATA_HOME が空か相対パスのときは、\n"
    "      ~/.local/share/org.example.jukugorakka/）\n";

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
  if (argc <= 1) return {};
  const std::string_view first = argv[1];
  const bool known = first == "--help" || first == "--version";
  if (!known) {
    if (first.starts_with('-')) return Refused("", first, "というオプションはありません");
    return Refused("引数", first, "は受け付けません");
  }
  if (argc > 2) return Refused("余分な引数", argv[2], "があります");

  CommandLineAnswer a;
  a.startGame = false;
  a.out = first == "--help" ? std::string(kHelp)
                            : "熟語落下 (" + std::string(kCommand) + ") " + JUKUGO_VERSION + "\n";
  return a;
}

}  // namespace app

// Every file the game reads or writes, by its name relative to the program folder.
#pragma once

#include <string_view>

namespace app {

// Names the desktop entry, the icon, the metadata and the player's data folder.
inline constexpr std::string_view kAppId = "org.example.jukugorakka";

}  // namespace app

namespace app::files {

inline constexpr std::string_view TomeiCur = "data/tomei.cur";  // the see-through play pointer
inline constexpr std::string_view Record = "data/record1.dat";
inline constexpr std::string_view TuikaIni = "data/TuikaMondai.ini";
// Taken for the whole of a save, so that two games saving into one folder take turns:
// the game's own, never removed, and hidden with the program's infix.
inline constexpr std::string_view SaveLock = "data/.record1.dat.jukugo-lock";
// The notebook of the idioms the player missed, beside the saved game.
inline constexpr std::string_view MissedIdioms = "data/まちがえた熟語.txt";
inline constexpr std::string_view ProgressRecord = "data/学習記録.tsv";
inline constexpr std::string_view DayLog = "data/日ごとの記録.tsv";
inline constexpr std::string_view Settings = "data/設定.ini";
// The dictionary's idioms (CC BY-SA 3.0), made at build time; always the program's own,
// never a copy in the player's folder.
inline constexpr std::string_view DictionaryPack = "data/辞書の四字熟語.txt";
inline constexpr std::string_view TuikaText = "追加問題.txt";
inline constexpr std::string_view HelpText = "作品について.txt";
// Written into the program folder by an installation (a package or `cmake --install`),
// never present in a build folder or an unpacked one: the player's files then live in
// the player's data folder, whoever runs the game.
inline constexpr std::string_view InstalledMarker = "installed";

inline constexpr std::string_view BonusBmp = "data/玉子豆腐.bmp";
inline constexpr std::string_view ClearBmp = "data/Clear.bmp";
inline constexpr std::string_view TitleBmp = "data/Title.bmp";
inline constexpr std::string_view StageClearBmp = "data/StageClear.bmp";
inline constexpr std::string_view GameClearBmp = "data/GameClear.bmp";
inline constexpr std::string_view GameOverBmp = "data/GameOver.bmp";

inline constexpr std::string_view BonusWav = "data/bonus2.wav";
inline constexpr std::string_view MissWav = "data/impact09.wav";
inline constexpr std::string_view SeikaiWav = "data/seikai.wav";
inline constexpr std::string_view WrongWav = "data/buzz02.wav";
inline constexpr std::string_view StageClearWav = "data/fanfare4.wav";
inline constexpr std::string_view GameClearWav = "data/fanfare5.wav";
inline constexpr std::string_view GameOverWav = "data/ending1.wav";

}  // namespace app::files

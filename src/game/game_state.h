// The whole state of a game: one instance, owned by the main window, read and written by
// its handlers. Values here are those before start-up sets anything.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "save/save_record.h"
#include "ui/text_list.h"

namespace game {

// Game data of one tofu sprite; index i is also TofuImg[i] and TofuLbl[i].
struct TTofu {
  std::u16string Moji;  // the (i+1)-th character of the idiom
  int Slot = 0;         // -1 for the falling block, 0..2 for a place on the board
  int Dx = 0;           // sideways step in pixels per frame, negative to the left
};

inline constexpr int kBuiltinCount = 150;

// Indices of the six-integer Score array.
enum ScoreIndex : int { kPoints = 0, kElapsed = 4, kStage = 5 };

struct GameState {
  std::string AppPath;  // the program folder, with a trailing "/"

  // Built-in idioms, readings and meanings, indexed 1..150 (element 0 is unused).
  std::array<std::u16string, kBuiltinCount + 1> Jukugo;
  std::array<std::u16string, kBuiltinCount + 1> Yomi;
  std::array<std::u16string, kBuiltinCount + 1> Imi;
  std::array<bool, kBuiltinCount> Used{};  // drawn in the current cycle
  int UsedCount = 0;

  // The player's added questions; added entry k has the question number 150 + k.
  int TuikaCount = 0;
  ui::TextList TuikaJukugo;
  ui::TextList TuikaImi;
  ui::TextList TuikaYomi;
  std::vector<bool> TuikaUsed;
  int TuikaUsedCount = 0;

  int QNo = 0;  // 0..149 built-in entry QNo+1; 150 and up added entry QNo-150
  std::u16string CurJukugo;

  std::array<TTofu, 4> Tofu;
  int LandOfs = 0;      // px from the board's left edge to the landed block's left edge
  int MovePattern = 0;  // 0 wobble, 1 straight drift, 2 one reversal at mid height
  bool BonusTofu = false;
  bool HintShown = false;

  // Points, the three stage targets, seconds elapsed in the stage, stage number.
  std::array<int, 6> Score{};
  std::array<int, 2> HighScore{};  // best points of the easy and the hard level
  int StageStartScore = 0;
  int SeikaiCount = 0;
  int StageSeikaiCount = 0;
  int Level = 0;  // 0 easy, 1 hard

  bool TitleMode = false;
  bool Playing = false;
  bool QuestionActive = false;
  bool StageCleared = false;
  bool GameOver = false;
  bool AllCleared = false;
  bool RecordBlink = false;
  bool Resumed = false;
  bool JustSaved = false;

  save::TSaveRec SaveRec;
};

}  // namespace game

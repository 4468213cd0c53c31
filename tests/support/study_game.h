// A real game on the scripted platform, played question by question to the verdict asked
// for, with the study files it writes looked at as a player would, seconds later.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bank/added_questions.h"
#include "study/missed_idioms.h"
#include "support/scenario.h"
#include "ui/file_io.h"
#include "ui/utf8.h"

namespace testing_support {

constexpr int kBoardTop = 391;
// Question numbers of built-in idioms.
namespace questions {
constexpr int kIsseki = 118;  // 一石二鳥
constexpr int kGaryou = 47;   // 画竜点睛
constexpr int kIsshin = 5;    // 一心不乱
constexpr int kKoko = 60;     // (any fourth idiom)
}  // namespace questions
using namespace questions;

// How a question ends.
enum class Verdict { Right, WrongOrder, Crash, OffBoard };

inline const char* Name(Verdict v) {
  switch (v) {
    case Verdict::Right: return "right";
    case Verdict::WrongOrder: return "wrong order";
    case Verdict::Crash: return "crash";
    default: return "off the board";
  }
}

struct StudyGame : Scenario {
  explicit StudyGame(bool start = true) {
    if (start) Start();
  }
  std::string NotebookPath() const { return (folder.Path() / "data" / "まちがえた熟語.txt").string(); }
  // The note of the last verdict is written beside the game; the files are looked at once
  // it is done, as a player looks at them seconds later.
  void Written() {
    form->StudyWriteTimer.Tick();
    form->Study.Settle();
  }
  std::optional<std::string> Bytes() {
    Written();
    return ui::ReadFileBytes(NotebookPath());
  }
  study::MissedIdiomList Notes() {
    Written();
    auto q = bank::ReadAddedQuestionsFile(NotebookPath());
    return q ? study::MissedIdiomsFrom(*q) : study::MissedIdiomList{};
  }
  // The built-in entry as the game shows it.
  study::MissedIdiom Builtin(int qno) const { return {F().Jukugo[qno + 1], F().Imi[qno + 1], F().Yomi[qno + 1]}; }
  const TForm1& F() const { return *form; }
  using Scenario::F;

  void Put(int falling, int left, int top) {
    form->TofuImg[falling]->Left = left;
    form->TofuImg[falling]->Top = top;
    form->TofuLbl[falling]->Top = top + 7;
  }
  // One question of question number qno, from the left click to the verdict asked for;
  // kDrawnByTheGame: the question the game chooses without the generator (a review's).
  // `falling` looks at the question once it has started.
  static constexpr int kDrawnByTheGame = -1;
  void Answer(int qno, Verdict v, const std::function<void()>& falling = {}) {
    const int block = v == Verdict::WrongOrder || v == Verdict::OffBoard ? 0 : 3;
    if (qno == kDrawnByTheGame) {
      for (int draw : {block, 1, 100, 2}) fake.RandomScript.push_back(draw);
    } else {
      ScriptQuestion(qno, block);
    }
    Press(ui::MouseButton::Left);
    ASSERT_TRUE(form->QuestionActive);
    if (falling) falling();
    const int board = form->ImgIta.Left;
    switch (v) {
      case Verdict::Right:
      case Verdict::WrongOrder:
        Put(block, board + 330, 100);  // the gap after the third block
        FallToTheEnd();
        break;
      case Verdict::Crash:
        Put(block, form->TofuImg[2]->Left, kBoardTop - 45);
        Tick();
        break;
      case Verdict::OffBoard:
        Put(block, board - 11, kBoardTop - 12);
        Tick();
        Tick();
        break;
    }
    ASSERT_FALSE(form->Timer1.Enabled()) << "the verdict has come";
  }
  bool SaidSomething(std::string_view part) const {
    for (const auto& b : fake.Boxes) {
      if (ui::Utf16ToUtf8(b.Text).find(part) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace testing_support

// The main window of the game: every control, the two timers, the menu and the game
// state live here. Handler bodies are written in the folder of the subsystem they belong
// to (question bank, play, saved game, shell); this header is the one place they meet.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/game_state.h"
#include "ui/form.h"
#include "ui/platform.h"

class TForm1 : public ui::Form, public game::GameState {
 public:
  // The outer width of the window, its 763-px client plus a 3-px frame on each side.
  // Every horizontal placement of the game is computed from it.
  static constexpr int Width = 769;

  explicit TForm1(ui::Platform& platform);

  // Start-up, once, after the layout exists and before the window is first shown.
  void FormCreate();
  // The window closes with the default action; nothing is written here.
  void FormClose() {}

  // Saved game: fills SaveRec and the best scores from the record file, if there is one.
  void ReadRecordFile();

  // Question bank.
  void LoadTuikaMondai();
  void FillJukugo();
  void PickQuestion();
  void A1Click();

  // Status labels.
  void ShowScore();
  void ShowSeikaiCount();
  void ShowTimeLeft();

  // Data files: each way the game uses a file of its folder, by relative name.
  std::string DataPath(std::string_view relativeName) const;
  // Loads a picture into a control. A picture that cannot be loaded leaves the control
  // as it was and is reported on standard error; the caller's later steps still run.
  void LoadPictureFile(ui::Image& target, std::string_view relativeName);
  void PlaySoundFile(std::string_view relativeName);
  void OpenDocument(std::string_view relativeName);

  ui::Platform& Env;

  // Layout controls, bottom to top of the drawing order.
  ui::Image ImgTofu0{"ImgTofu0"};
  ui::Image ImgIta{"ImgIta"};
  ui::Label Label1;
  ui::Label LblStage;
  ui::Label LblImi;
  ui::Label LblSeikai;
  ui::Label LblHantei;
  ui::Label LblYomi;
  ui::Label LblMsg;
  ui::Image ImgHisan{"ImgHisan"};
  ui::Label LblScore;
  ui::Label LblTimeCount;
  ui::Image ImgClear{"ImgClear"};
  ui::Label LblBonus;
  ui::Image ImgRogo{"ImgRogo"};
  ui::Label LblSeikaiCount;
  ui::Label LblHighScore;
  ui::Label Label2;
  ui::Label LblLevel;

  // The four tofu sprites, created by FormCreate and drawn over every layout control.
  std::array<std::unique_ptr<ui::Image>, 4> TofuImg;
  std::array<std::unique_ptr<ui::Label>, 4> TofuLbl;

  ui::Timer Timer1{"Timer1", 50};    // frame timer
  ui::Timer Timer2{"Timer2", 1000};  // stage clock

  ui::MenuItem G1{"G1", u"ゲーム(&G)"};
  ui::MenuItem N3{"N3", u"やさしい(&E)"};
  ui::MenuItem N4{"N4", u"むずかしい(&D)"};
  ui::MenuItem N5{"N5", u"-"};
  ui::MenuItem Save1{"Save1", u"保存(&S)"};
  ui::MenuItem H1{"H1", u"ヒントの表示(&H)"};
  ui::MenuItem N1{"N1", u"-"};
  ui::MenuItem Exit1{"Exit1", u"終了(&E)"};
  ui::MenuItem A1{"A1", u"問題の追加(&A)"};
  ui::MenuItem Help1{"Help1", u"ヘルプ(&H)"};
  ui::MenuItem Help2{"Help2", u"ヘルプ(&H)"};
  ui::MenuItem N2{"N2", u"-"};
  ui::MenuItem About1{"About1", u"バージョン情報(&V)"};

 private:
  void CreateSprites();
};

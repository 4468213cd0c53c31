// The main window's layout: every control with its place, size, font and settings, the
// menu and the timers, as the window is built before start-up runs.
#include <iostream>

#include "app/form1.h"
#include "app/layout_pictures.h"

namespace {

using ui::Alignment;
namespace colors = ui::colors;

// Every label of the window uses this proportional Japanese gothic face.
constexpr char16_t kFace[] = u"ＭＳ Ｐゴシック";

struct LabelSetup {
  int left, top, width, height;
  int px;
  ui::Color color;
  bool bold, italic;
  std::u16string caption;
  bool visible;
  bool autoSize;
  Alignment alignment;
  bool wordWrap;
};

void Setup(ui::Label& l, const LabelSetup& s) {
  l.SetBounds(s.left, s.top, s.width, s.height);
  l.SetFont({kFace, s.px, s.color, s.bold, s.italic, false});
  l.SetCaption(s.caption);
  l.SetAlignment(s.alignment);
  l.SetWordWrap(s.wordWrap);
  l.Visible = s.visible;
  l.Transparent = true;
  l.SetAutoSize(s.autoSize);
}

ui::Picture Decode(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> twice, const char* what) {
  auto picture = app::layout::DecodeWithTwin(bytes, twice, what);
  if (!picture) {
    // Only a broken build can get here; the window still opens without the picture.
    std::cerr << "jukugo-rakka: the built-in picture " << what << " cannot be decoded\n";
    return {};
  }
  return *picture;
}

void SetupImage(ui::Image& img, int left, int top, int width, int height, ui::Picture picture,
                bool visible, bool autoSize, bool stretch, bool transparent) {
  img.SetBounds(left, top, width, height);
  img.Stretch = stretch;
  img.Transparent = transparent;
  img.Visible = visible;
  img.SetPicture(std::move(picture));
  img.SetAutoSize(autoSize);
}

}  // namespace

TForm1::TForm1(ui::Platform& platform)
    : Env(platform),
      Label1("Label1", platform),
      LblStage("LblStage", platform),
      LblImi("LblImi", platform),
      LblSeikai("LblSeikai", platform),
      LblHantei("LblHantei", platform),
      LblYomi("LblYomi", platform),
      LblMsg("LblMsg", platform),
      LblScore("LblScore", platform),
      LblTimeCount("LblTimeCount", platform),
      LblBonus("LblBonus", platform),
      LblSeikaiCount("LblSeikaiCount", platform),
      LblHighScore("LblHighScore", platform),
      Label2("Label2", platform),
      LblLevel("LblLevel", platform),
      LblReviewToday("LblReviewToday", platform),
      LblReviewLine("LblReviewLine", platform) {
  Caption = u"熟語落下";
  ClientWidth = 763;
  ClientHeight = 505;
  BackColor = colors::Navy;
  if (auto icon = app::layout::DecodeIcon()) Icon = *icon;

  const auto L = Alignment::LeftJustify;
  const auto R = Alignment::RightJustify;
  const auto C = Alignment::Center;

  SetupImage(ImgTofu0, 177, 37, 50, 45, Decode(app::layout::ImgTofu0Bmp(), app::layout::ImgTofu0Twice(), "ImgTofu0"),
             false, false, true, true);
  SetupImage(ImgIta, 103, 391, 371, 52, Decode(app::layout::ImgItaBmp(), app::layout::ImgItaTwice(), "ImgIta"),
             true, true, false, true);
  // Placeholder captions are the controls' own names; each is replaced before it shows.
  Setup(Label1, {273, 52, 97, 33, 33, colors::WindowText, true, false, u"Label1", false, true, L, false});
  Setup(LblStage, {9, 47, 129, 33, 33, colors::Lime, true, false, u"LblStage", false, true, L, false});
  Setup(LblImi, {81, 30, 577, 52, 24, colors::Yellow, true, false, u"", false, false, C, true});
  Setup(LblSeikai, {258, 103, 236, 61, 61, colors::White, true, false, u"LblSeikai", false, true, L, false});
  Setup(LblHantei, {332, 260, 94, 93, 93, colors::Red, true, false, u"×", false, true, L, false});
  Setup(LblYomi, {310, 288, 86, 24, 24, colors::Lime, true, false, u"LblYomi", false, true, L, false});
  Setup(LblMsg, {30, 443, 680, 53, 25, colors::White, true, false, u"LblMsg", true, false, C, true});
  SetupImage(ImgHisan, 22, 229, 198, 178, Decode(app::layout::ImgHisanBmp(), app::layout::ImgHisanTwice(), "ImgHisan"),
             false, true, false, true);
  Setup(LblScore, {720, 52, 29, 33, 33, colors::Yellow, true, true, u"0 ", false, true, R, false});
  Setup(LblTimeCount, {719, 15, 28, 33, 32, colors::Aqua, true, true, u"0 ", false, true, R, false});
  LblTimeCount.Transparent = false;
  LblTimeCount.BackColor = colors::Navy;
  SetupImage(ImgClear, 110, 89, 566, 98, Decode(app::layout::ImgClearBmp(), app::layout::ImgClearTwice(), "ImgClear"),
             false, true, false, true);
  Setup(LblBonus, {303, 12, 148, 36, 36, colors::Yellow, true, false, u"特別加算", false, true, L, false});
  SetupImage(ImgRogo, 258, 318, 250, 30, Decode(app::layout::ImgRogoBmp(), app::layout::ImgRogoTwice(), "ImgRogo"),
             false, true, false, false);
  Setup(LblSeikaiCount, {9, 87, 96, 25, 25, colors::Aqua, true, false, u"正解０語", false, true, L, false});
  Setup(LblHighScore, {720, 89, 29, 33, 33, colors::Fuchsia, true, true, u"LblHighScore", false, true, R, false});
  Setup(Label2, {674, 126, 78, 13, 13, colors::Fuchsia, true, true, u"(ハイスコア) ", false, true, L, false});
  Setup(LblLevel, {1, 15, 118, 33, 33, colors::Red, true, false, u"やさしい", false, true, L, false});
  // Ours, between the title's banner (down to 348) and the blocks on the board (from 386).
  Setup(LblReviewToday, {300, 355, 160, 24, 22, colors::Aqua, true, false, u"", false, true, L, false});
  // Ours, in play: between the stage (to x 138) and the score (from x 650 at its widest),
  // below the bonus word (to y 48); the blocks fall over it.
  Setup(LblReviewLine, {330, 52, 100, 20, 18, colors::Aqua, true, false, u"", false, true, L, false});

  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &ImgTofu0, &ImgIta, &Label1, &LblStage, &LblImi, &LblSeikai, &LblHantei, &LblYomi,
           &LblMsg, &ImgHisan, &LblScore, &LblTimeCount, &ImgClear, &LblBonus, &ImgRogo,
           &LblSeikaiCount, &LblHighScore, &Label2, &LblLevel, &LblReviewToday, &LblReviewLine}) {
    AddControl(*c);
  }

  // The menu bar starts disabled; the title end enables it.
  G1.Enabled = false;
  A1.Enabled = false;
  Help1.Enabled = false;
  EnableStudyItems(false);
  N3.Checked = true;
  for (ui::MenuItem* setting : {&N3, &N4, &H1, &ReviewItem, &DictionaryItem}) setting->Checkable = true;
  G1.Items = {&N3, &N4, &N5, &Save1, &H1, &MissedIdiomsItem, &ReviewItem, &ProgressItem, &DictionaryItem, &N1, &Exit1};
  Help1.Items = {&Help2, &N2, &About1};
  AddMenu(G1);
  AddMenu(A1);
  AddMenu(Help1);

  // A screen reader reads the question and its verdict by these names, the captions as
  // their values.
  LblSeikai.AccessibleName = u"正解の熟語";
  LblYomi.AccessibleName = u"読み";
  LblImi.AccessibleName = u"意味";
  LblHantei.AccessibleName = u"判定";
  LblScore.AccessibleName = u"得点";
  LblTimeCount.AccessibleName = u"残り時間";
  LblReviewLine.AccessibleName = u"復習";

  AddTimer(Timer1);
  AddTimer(Timer2);
  AddTimer(KeyTimer);
  AddTimer(StudyWriteTimer);
  WireEvents();
}

TForm2& TForm1::Form2() {
  if (!form2_) form2_ = std::make_unique<TForm2>(Env);
  return *form2_;
}

// Which handler serves which control's events. A control left without a handler
// swallows the event: over ImgHisan, LblBonus and ImgRogo the board stays still.
void TForm1::WireEvents() {
  auto down = [this](ui::Control* c, ui::MouseButton b, int x, int y) { FormMouseDown(c, b, x, y); };
  auto move = [this](void (TForm1::*handler)(ui::Control*, int, int)) {
    return [this, handler](ui::Control* c, int x, int y) { (this->*handler)(c, x, y); };
  };
  OnMouseDown = [this](ui::MouseButton b, int x, int y) { FormMouseDown(nullptr, b, x, y); };
  OnMouseMove = [this](int x, int y) { FormMouseMove(nullptr, x, y); };
  OnKeyDown = [this](int key, bool repeated) {
    FormKeyDown(key);
    PlayKeyDown(key, repeated);
  };
  OnKeyUp = [this](int key) { PlayKeyUp(key); };
  OnClose = [this] { FormClose(); };
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
  KeyTimer.OnTimer = [this] { KeyTimerTimer(); };
  StudyWriteTimer.OnTimer = [this] { StudyWriteTimerTimer(); };

  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &ImgIta, &Label1, &LblStage, &LblImi, &LblSeikai, &LblHantei, &LblYomi, &LblMsg, &ImgHisan,
           &LblScore, &LblTimeCount, &ImgClear, &LblSeikaiCount, &LblHighScore, &Label2, &LblLevel}) {
    c->OnMouseDown = down;
  }
  ImgIta.OnMouseMove = move(&TForm1::ImgItaMouseMove);
  LblStage.OnMouseMove = move(&TForm1::LblStageMouseMove);
  LblImi.OnMouseMove = move(&TForm1::LblImiMouseMove);
  LblSeikai.OnMouseMove = move(&TForm1::LblSeikaiMouseMove);
  LblHantei.OnMouseMove = move(&TForm1::LblHanteiMouseMove);
  LblYomi.OnMouseMove = move(&TForm1::LblYomiMouseMove);
  LblMsg.OnMouseMove = move(&TForm1::LblMsgMouseMove);
  LblScore.OnMouseMove = move(&TForm1::LblScoreMouseMove);
  LblTimeCount.OnMouseMove = move(&TForm1::LblTimeCountMouseMove);
  ImgClear.OnMouseMove = move(&TForm1::ImgClearMouseMove);
  LblSeikaiCount.OnMouseMove = move(&TForm1::LblSeikaiCountMouseMove);
  LblHighScore.OnMouseMove = move(&TForm1::LblHighScoreMouseMove);
  Label2.OnMouseMove = move(&TForm1::Label2MouseMove);
  LblLevel.OnMouseMove = move(&TForm1::LblStageMouseMove);
  // Our lines pass the mouse on to the window, as if they were not there.
  for (ui::Control* ours : {&LblReviewToday, &LblReviewLine}) {
    ours->OnMouseDown = [this](ui::Control* c, ui::MouseButton b, int x, int y) {
      FormMouseDown(nullptr, b, c->Left + x, c->Top + y);
    };
    ours->OnMouseMove = [this](ui::Control* c, int x, int y) { FormMouseMove(nullptr, c->Left + x, c->Top + y); };
  }

  A1.OnClick = [this] { A1Click(); };
  Save1.OnClick = [this] { Save1Click(); };
  N3.OnClick = [this] { N3Click(); };
  N4.OnClick = [this] { N4Click(); };
  H1.OnClick = [this] { H1Click(); };
  Exit1.OnClick = [this] { Exit1Click(); };
  Help2.OnClick = [this] { Help2Click(); };
  About1.OnClick = [this] { About1Click(); };
  MissedIdiomsItem.OnClick = [this] { MissedIdiomsClick(); };
  ReviewItem.OnClick = [this] { ReviewItemClick(); };
  // The ゲーム menu opening: the 復習 item's count is brought up to date.
  G1.OnClick = [this] { RefreshReviewCount(); };
  ProgressItem.OnClick = [this] { ProgressItemClick(); };
  DictionaryItem.OnClick = [this] { DictionaryItemClick(); };
}

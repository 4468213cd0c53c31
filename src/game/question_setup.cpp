// Laying out one question: the idiom's characters on the four blocks, one falling from
// the top with its speed and sideways motion, three on the board in order with a gap.
#include "app/data_files.h"
#include "app/form1.h"
#include "game/motion.h"

// Builds a question on the four blocks, or rebuilds the one that was falling at the save.
// StartQuestion settles the text first, then the falling block, then bonus, characters, speed and
// board places, since later steps read what earlier ones set. Slot -1 marks the falling block; the
// other three are numbered from 0 in index order. PlaceTofuLabel works from the picture's
// position, so it has to follow a move of the picture.
void TForm1::PlaceTofuLabel(int i) {
  const ui::Image& img = *TofuImg[i];
  ui::Label& lbl = *TofuLbl[i];
  lbl.Left = img.Left + (img.Width - lbl.Width) / 2;
  lbl.Top = img.Top + 7;
}

void TForm1::StartQuestion() {
  ImgClear.Visible = false;
  if (!H1.Checked) {
    LblImi.Visible = false;
    HintShown = false;
  }
  LblImi.Top = ImgClear.Top + 125;
  for (ui::Control* c : {static_cast<ui::Control*>(&LblYomi), static_cast<ui::Control*>(&LblSeikai),
                         static_cast<ui::Control*>(&LblHantei), static_cast<ui::Control*>(&ImgHisan),
                         static_cast<ui::Control*>(&LblBonus)}) {
    c->Visible = false;
  }
  LblLevel.Visible = true;
  LblStage.Visible = true;
  LblTimeCount.Visible = true;
  LblScore.Visible = true;
  ImgRogo.Visible = false;
  LblSeikaiCount.Visible = true;
  ShowHighScore();
  LblHighScore.Visible = true;
  Label2.Visible = true;
  Timer1.SetEnabled(false);

  // A game restored at the title re-creates the question that was falling at the save.
  const bool saved = Resumed && QuestionActive;
  if (!saved) {
    BonusTofu = false;
    for (auto& t : Tofu) t.Dx = 0;
    FollowDictionaryChoice();
  }

  // QNo counts from 0 but these tables are read from 1: QNo 149 takes entry 150, while QNo 150 is
  // the first added question, at index 0.
  if (saved && QNo < 150) {
    CurJukugo = Jukugo[QNo + 1];
    LblImi.SetCaption(Imi[QNo + 1]);
    LblYomi.SetCaption(Yomi[QNo + 1]);
  } else if (saved) {
    // The added question comes from the saved text, not from today's added-questions file.
    ReadSavedAddedQuestion();
  } else if (!PickReviewQuestion()) {
    PickQuestion();
    if (QNo < 150) {
      LblImi.SetCaption(Imi[QNo + 1]);
      LblYomi.SetCaption(Yomi[QNo + 1]);
    } else {
      LblImi.SetCaption(std::u16string(TuikaImi[QNo - 150]));
      LblYomi.SetCaption(std::u16string(TuikaYomi[QNo - 150]));
    }
  }

  int f = 0;
  if (saved) {
    for (int i = 0; i < 4; ++i) {
      if (Tofu[i].Slot == -1) f = i;
    }
  } else {
    f = Env.Random(4);
  }
  Tofu[f].Slot = -1;

  // Comes before the bonus picture is loaded, because the last bonus block may have been a
  // different one.
  for (auto& img : TofuImg) img->SetPicture(ImgTofu0.GetPicture());

  const bool bonus = saved ? BonusTofu : Env.Random(20) == 0;
  if (bonus) {
    BonusTofu = true;
    LoadPictureFile(*TofuImg[f], app::files::BonusBmp);
    LblBonus.SetCaption(u"特別加算");
    PlaySoundFile(app::files::BonusWav);
  }

  for (int i = 0; i < 4; ++i) {
    Tofu[i].Moji = i < static_cast<int>(CurJukugo.size()) ? CurJukugo.substr(i, 1) : u"";
    TofuLbl[i]->SetCaption(Tofu[i].Moji);
    TofuImg[i]->Visible = true;
    TofuLbl[i]->Visible = true;
  }

  // H1 has to be set first: the two lines below take the hint's state from it.
  if (saved && HintShown) {
    H1.Checked = true;
    LblImi.Visible = true;
  }
  HintShown = H1.Checked;
  LblImi.Visible = H1.Checked;

  const int B = ImgIta.Width;
  const int w = ImgTofu0.Width;
  ui::Image& falling = *TofuImg[f];
  // With Width 640, B 200 and w 50 the left edge lands between 200 and 539. A restored question
  // draws a new place too.
  falling.Left = Env.Random(Width - B - 2 * w) + B / 2 + 2 * w;
  falling.Top = 0;
  PlaceTofuLabel(f);

  if (!saved) {
    MovePattern = 0;
    const game::Speed speed = game::DrawSpeed(Score[0], [this](int n) { return Env.Random(n); });
    Tofu[f].Dx = speed.Dx;
    Timer1.SetInterval(speed.Interval);
  }

  // Both reversals below use this d, so if both apply the result is -d, not d again.
  const int d = Tofu[f].Dx;
  const game::MotionChoice motion = game::ChooseMotion(Env.Random(3), d, falling.Left, Width);
  if (motion.MovePattern) MovePattern = *motion.MovePattern;
  if (motion.NegateDx) Tofu[f].Dx = -d;
  if (motion.DrawDirection && Env.Random(2) == 0) Tofu[f].Dx = -d;

  int slot = 0;
  // With f = 1, blocks 0, 2 and 3 get slots 0, 1 and 2.
  for (int i = 0; i < 4; ++i) {
    if (i != f) Tofu[i].Slot = slot++;
  }
  const int e = game::SlotGap(Level);
  for (int i = 0; i < 4; ++i) {
    if (Tofu[i].Slot < 0) continue;
    TofuImg[i]->Left = game::SlotLeft(ImgIta.Left, w, e, Tofu[i].Slot);
    // StageEnd takes a block above this height as still in the air, so the 5 must agree there.
    TofuImg[i]->Top = ImgIta.Top - 5;
    PlaceTofuLabel(i);
  }
}

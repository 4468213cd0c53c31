// Start-up of the main window: what runs once between building the layout and showing it.
#include "app/data_files.h"
#include "app/form1.h"
#include "ui/file_io.h"

namespace {

// The folder part of the executable's full name, with one "/" at its end.
std::string FolderWithDelimiter(const std::string& exeName) {
  auto slash = exeName.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : exeName.substr(0, slash);
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

void TForm1::FormCreate() {
  InputMode = ui::ImeMode::Disable;
  AppPath = FolderWithDelimiter(Env.ExeName());
  ChooseUserPath();
  // What saves of an earlier run left when they were cut short.
  if (HasUserFolder()) {
    ui::RemoveStaleTemporaries(UserFilePath(app::files::Record));
    ui::RemoveStaleTemporaries(UserFilePath(app::files::TuikaIni));
    // The added-questions file is written by the game only as the player's own copy;
    // beside the program it is the player's alone.
    if (UserPath != AppPath) ui::RemoveStaleTemporaries(UserFilePath(app::files::TuikaText));
  }
  PrepareStudy();
  // A missing pointer file leaves cursor 1 as the default arrow; nothing is said.
  Env.LoadCursorFile(DataPath(app::files::TomeiCur));
  ReadRecordFile();
  ShowHighScore();  // Level is still 0: the easy level's best score
  CreateSprites();
  LblMsg.SetCaption(u"左クリックでゲームスタート・Escキーでゲーム終了");
  Score[1] = 400;
  Score[2] = 800;
  Score[3] = 1200;
  LoadTuikaMondai();
  FillJukugo();
}

void TForm1::CreateSprites() {
  for (int i = 0; i < 4; ++i) {
    auto img = std::make_unique<ui::Image>("TofuImg" + std::to_string(i));
    img->SetPicture(ImgTofu0.GetPicture());
    img->SetBounds(0, 0, ImgTofu0.Width, ImgTofu0.Height);
    img->Stretch = true;
    img->Transparent = true;
    img->Visible = false;
    img->Tag = i;
    img->OnMouseDown = [this](ui::Control* c, ui::MouseButton b, int x, int y) { FormMouseDown(c, b, x, y); };
    img->OnMouseMove = [this](ui::Control* c, int x, int y) { TofuImgMouseMove(c, x, y); };

    auto lbl = std::make_unique<ui::Label>("TofuLbl" + std::to_string(i), Env);
    lbl->SetFont(Label1.GetFont());
    lbl->SetAutoSize(true);
    lbl->Transparent = true;
    lbl->Visible = false;
    lbl->Tag = i;
    lbl->OnMouseDown = [this](ui::Control* c, ui::MouseButton b, int x, int y) { FormMouseDown(c, b, x, y); };
    lbl->OnMouseMove = [this](ui::Control* c, int x, int y) { TofuLblMouseMove(c, x, y); };

    AddControl(*img);
    AddControl(*lbl);
    TofuImg[i] = std::move(img);
    TofuLbl[i] = std::move(lbl);
  }
}

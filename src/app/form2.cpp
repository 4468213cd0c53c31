/*
 * Builds the About window once, in the constructor: each control is placed and filled, then all
 * are added to the form, and last the mouse handlers are attached. After that only the link label
 * changes, its font colour being the whole hover state, and a click on it hands the address to the
 * platform.
 */
#include "app/form2.h"

#include "app/layout_pictures.h"
#include "ui/cp932.h"

namespace {
constexpr char16_t kFace[] = u"ＭＳ Ｐゴシック";
}  // namespace

TForm2::TForm2(ui::Platform& platform)
    : Env(platform), Label1("Label1", platform), Label3("Label3", platform), Label2("Label2", platform) {
  Caption = u"熟語落下のバージョン情報";
  ClientWidth = 356;
  ClientHeight = 152;
  BackColor = ui::colors::Black;
  ScreenPosition = std::make_pair(224, 107);

  Image1.SetBounds(16, 8, 32, 32);
  // An icon that cannot be decoded leaves the image empty; the window still opens.
  if (auto icon = app::layout::DecodeIcon()) Image1.SetPicture(*icon);
  Image1.SetAutoSize(true);
  Image1.Transparent = true;

  Label1.SetBounds(56, 8, 132, 33);
  Label1.SetFont({kFace, 32, ui::colors::Yellow, true, true, false});
  Label1.SetCaption(u"熟語落下");
  Label1.SetAutoSize(true);

  Label3.SetBounds(192, 40, 89, 19);
  Label3.SetFont({kFace, 20, ui::colors::Lime, true, true, false});
  Label3.SetCaption(u"Ver 1.10");

  ImageRogo.SetBounds(88, 74, 217, 43);
  if (auto banner = app::layout::DecodeWithTwin(app::layout::ImgRogoBmp(), app::layout::ImgRogoTwice(), "ImageRogo")) {
    ImageRogo.SetPicture(*banner);
  }
  ImageRogo.Stretch = true;
  // Keeps the banner's shape inside the stretched box: 250 x 30 fits 217 x 43 by its width, so it
  // is drawn about 26 high.
  ImageRogo.Proportional = true;

  Label2.SetBounds(80, 124, 237, 16);
  Label2.SetFont({kFace, 16, ui::colors::Aqua, false, false, true});
  Label2.SetCaption(std::u16string(kWebAddress));
  Label2.SetAutoSize(true);

  for (ui::Control* c : std::initializer_list<ui::Control*>{&Image1, &Label1, &Label3, &ImageRogo, &Label2}) {
    AddControl(*c);
  }
  Label2.OnMouseMove = [this](ui::Control* c, int x, int y) { Label2MouseMove(c, x, y); };
  Label2.OnClick = [this](ui::Control* c) { Label2Click(c); };
  OnMouseMove = [this](int x, int y) { FormMouseMove(nullptr, x, y); };
}

void TForm2::Label2MouseMove(ui::Control*, int, int) { Label2.SetFontColor(ui::colors::Yellow); }

void TForm2::FormMouseMove(ui::Control*, int, int) { Label2.SetFontColor(ui::colors::Aqua); }

// Opens the same constant the caption shows, so the two cannot differ.
void TForm2::Label2Click(ui::Control*) { Env.ShellOpen(ui::Utf16ToUtf8(kWebAddress), {}); }

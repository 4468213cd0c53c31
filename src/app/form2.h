// The About window: the icon, the title, the version, the banner and the web address,
// which opens in the browser when clicked.
#pragma once

#include <string_view>

#include "ui/form.h"
#include "ui/platform.h"

// The one place the game's web address is written.
inline constexpr std::u16string_view kWebAddress = u"https://jukugo-rakka.example.org/";

class TForm2 : public ui::Form {
 public:
  explicit TForm2(ui::Platform& platform);

  // The link turns yellow under the pointer and back to aqua only over the bare window.
  void Label2MouseMove(ui::Control* Sender, int X, int Y);
  void FormMouseMove(ui::Control* Sender, int X, int Y);
  void Label2Click(ui::Control* Sender);

  ui::Platform& Env;
  ui::Image Image1{"Image1"};
  ui::Label Label1;
  ui::Label Label3;
  ui::Image ImageRogo{"ImageRogo"};
  ui::Label Label2;
};

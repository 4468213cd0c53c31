// Fuzz target: a record file of any length and content, read at start-up, checked, and
// when it passes the check, restored and continued with the first left click and a few
// frames, as the player would. Nothing may crash, and a resumed game keeps the
// invariants of play: one falling block over three in order, points and clock in range.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "app/form1.h"
#include "save/record_check.h"
#include "save/save_record.h"
#include "support/soak.h"
#include "ui/fake_platform.h"

namespace {

struct Harness {
  ui::FakePlatform fake;
  std::unique_ptr<TForm1> form;
  game::GameState fresh;

  Harness() {
    fake.Exe = "/nonexistent/jukugo-rakka";
    form = std::make_unique<TForm1>(fake);
    form->FormCreate();
    form->FormShow();
    while (form->TitleMode) form->Timer1.Tick();
    fresh = *form;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness h;
  const save::TSaveRec rec = save::UnpackSaveRec({data, size});
  if (size >= save::kSaveRecSize && save::PackSaveRec(rec) != save::PackSaveRec(save::UnpackSaveRec(save::PackSaveRec(rec)))) {
    std::abort();
  }
  if (!save::IsResumable(rec)) return 0;

  TForm1& f = *h.form;
  static_cast<game::GameState&>(f) = h.fresh;
  f.SaveRec = rec;
  f.Restore();
  f.MouseDown(ui::MouseButton::Left, 400, 300);
  for (int tick = 0; tick < 8; ++tick) f.Timer1.Tick();
  f.Timer2.Tick();
  if (!testing_support::BrokenInvariant(f, /*crafted=*/true).empty()) std::abort();
  h.fake.RandomArgs.clear();
  h.fake.Boxes.clear();
  h.fake.SoundsPlayed.clear();
  h.fake.PicturesLoaded.clear();
  return 0;
}

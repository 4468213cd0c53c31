/*
 * Stands in for the desktop in tests by turning requests into entries in public lists that a test
 * reads afterwards. A request is recorded before it is carried out, so failed loads and opens show
 * up too. Message boxes and modal forms then run the test's hook synchronously, and only after
 * that does control return to the caller.
 */
#include "ui/fake_platform.h"

#include "ui/file_io.h"

namespace ui {

void FakePlatform::PlaySound(const std::string& path) { SoundsPlayed.push_back(path); }

std::optional<Picture> FakePlatform::LoadPicture(const std::string& path) {
  PicturesLoaded.push_back(path);
  auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return DecodePicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

ModalResult FakePlatform::MessageDlg(std::u16string_view text, MsgButtons, MsgDefault initial) {
  Boxes.push_back({std::u16string(text), true, initial == MsgDefault::No});
  if (WhileBox) WhileBox(Boxes.back());
  // Checked after the hook, so WhileBox can still queue the answer to the very box it sees.
  if (Answers.empty()) return ModalResult::No;
  ModalResult r = Answers.front();
  Answers.pop_front();
  return r;
}

void FakePlatform::ShowMessage(std::u16string_view text) {
  Boxes.push_back({std::u16string(text), false});
  if (WhileBox) WhileBox(Boxes.back());
}

void FakePlatform::ShellOpen(const std::string& target, std::function<void()> failed) {
  Opened.push_back(target);
  // Without a callback nothing is queued, though the target is already recorded.
  if (!OpenFails || !failed) return;
  if (OpenFailsLater) {
    LateOpenFailures.push_back(std::move(failed));
  } else {
    failed();
  }
}

bool FakePlatform::LoadCursorFile(const std::string& path) {
  CursorFile = path;
  auto bytes = ReadFileBytes(path);
  CursorLoaded = bytes && DecodeCursor(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                                 bytes->size()));
  return CursorLoaded;
}

void FakePlatform::ShowModalForm(Form& form) {
  ModalForms.push_back(&form);
  if (WhileModal) WhileModal(form);
}

void FakePlatform::SetCursor(int number) { Cursor = number; }

int FakePlatform::Random(int n) {
  RandomArgs.push_back(n);
  // The distribution needs 0 <= n - 1, hence the guard. Scripted values are returned unchecked
  // against n.
  if (RandomScript.empty()) return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(fallback_);
  int v = RandomScript.front();
  RandomScript.pop_front();
  return v;
}

Size FakePlatform::TextExtent(const Font& font, std::u16string_view text) {
  Measured.emplace_back(text);
  int width = 0;
  // Height 15 gives "A" 7 and "漢" 15, so 22 together; a surrogate pair counts as two full widths.
  for (char16_t c : text) width += c < 0x100 ? font.Height / 2 : font.Height;
  return {width, font.Height};
}

}  // namespace ui

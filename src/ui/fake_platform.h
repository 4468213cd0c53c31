// A Platform for tests: it records every side effect it is asked for and answers from a
// script. Pictures and pointer files are read from the real disk (tests give the program
// a temporary folder), so missing files behave as they do for the player.
#pragma once

#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/platform.h"

namespace ui {

class FakePlatform : public Platform {
 public:
  struct Box {
    std::u16string Text;
    bool IsQuestion;  // MessageDlg rather than ShowMessage
    bool NoIsDefault = false;
  };

  void PlaySound(const std::string& path) override;
  std::optional<Picture> LoadPicture(const std::string& path) override;
  ModalResult MessageDlg(std::u16string_view text, MsgButtons buttons, MsgDefault initial) override;
  void ShowMessage(std::u16string_view text) override;
  void ShellOpen(const std::string& target, std::function<void()> failed) override;
  void ShowModalForm(Form& form) override;
  bool LoadCursorFile(const std::string& path) override;
  void SetCursor(int number) override;
  int Random(int n) override;
  void Randomize() override { ++RandomizeCount; }
  std::string ExeName() override { return Exe; }
  std::string UserDataFolder() override { return DataHome; }
  std::string HomeFolder() override { return Home; }
  std::chrono::sys_days Today() override { return TodayIs; }
  // Deterministic metrics: a character below U+0100 is half the font height wide, any
  // other character the full height; a line is the font height tall.
  Size TextExtent(const Font& font, std::u16string_view text) override;

  // Script.
  std::string Exe = "/nonexistent/jukugo-rakka";
  std::string DataHome = "/nonexistent/share";
  std::string Home;
  // The player's calendar day; tests turn it by hand.
  std::chrono::sys_days TodayIs = std::chrono::year{2026} / 12 / 17;
  // Next values of Random. Once they run out, a fixed-seed generator answers uniformly,
  // as the real one would, so that draws that reject and retry always end.
  std::deque<int> RandomScript;
  std::deque<ModalResult> Answers;       // next answers of MessageDlg; No when exhausted
  bool OpenFails = false;                // the desktop cannot open what ShellOpen hands it
  // With OpenFails: the desktop's answer comes later, when the test calls these.
  bool OpenFailsLater = false;
  std::vector<std::function<void()>> LateOpenFailures;

  // Record.
  std::vector<std::string> SoundsPlayed;    // every request, in order, by file path
  std::vector<std::string> PicturesLoaded;  // every load request, by file path
  std::vector<Box> Boxes;
  std::vector<std::string> Opened;
  std::vector<Form*> ModalForms;
  // Runs while a modal window is open, as the player would act in it.
  std::function<void(Form&)> WhileModal;
  // Runs while a box is open, before it is answered (a copy: the list may grow).
  std::function<void(Box)> WhileBox;
  std::vector<int> RandomArgs;
  std::vector<std::u16string> Measured;  // every text TextExtent measured, in order
  std::string CursorFile;
  bool CursorLoaded = false;
  int Cursor = 0;
  int RandomizeCount = 0;

 private:
  std::mt19937 fallback_{20261217};
};

}  // namespace ui

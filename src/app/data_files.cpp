// The four ways the game uses the files of its folder: pictures into controls, sounds,
// documents handed to the desktop, and (at start-up) the play pointer.
#include "app/data_files.h"

#include <filesystem>
#include <iostream>
#include <utility>

#include "app/form1.h"
#include "ui/utf8.h"
#include "ui/file_io.h"

std::string TForm1::DataPath(std::string_view relativeName) const {
  return AppPath + std::string(relativeName);
}

std::string TForm1::UserFilePath(std::string_view relativeName) const {
  if (!HasUserFolder()) return "~/.local/share/" + std::string(app::kAppId) + "/" + std::string(relativeName);
  return UserPath + std::string(relativeName);
}

void TForm1::ChooseUserPath() {
  UserPath = AppPath;
  const bool installed = ui::FileExists(DataPath(app::files::InstalledMarker));
  // A build or unpacked folder keeps everything beside the program while it can.
  if (!installed && ui::CanCreateFileIn(AppPath + "data")) return;
  const std::string base = Env.UserDataFolder();
  if (base.empty()) {
    std::cerr << "jukugo-rakka: no home folder is known (HOME is not set, and the user database has none); "
                 "the game cannot be saved\n";
    // An installed game has no folder of the player's then: every save fails and says so.
    if (installed) UserPath.clear();
    return;
  }
  const std::string folder = base + "/" + std::string(app::kAppId) + "/";
  std::error_code ec;
  std::filesystem::create_directories(folder + "data", ec);
  const bool usable = !ec && ui::CanCreateFileIn(folder + "data");
  if (installed) {
    // Never the program folder, which the package manager owns: saves fail instead,
    // each with its message naming the file.
    UserPath = folder;
    if (!usable) std::cerr << "jukugo-rakka: cannot write in " << folder << "data; the game cannot be saved\n";
    return;
  }
  // An existing folder that cannot be written is no better than the program folder,
  // which at least holds the saved game the player had there.
  if (usable) UserPath = folder;
}

void TForm1::LoadPictureFile(ui::Image& target, std::string_view relativeName) {
  std::string path = DataPath(relativeName);
  if (auto picture = Env.LoadPicture(path)) {
    target.SetPicture(std::move(*picture));
  } else {
    std::cerr << "jukugo-rakka: cannot load the picture " << path << "\n";
  }
}

void TForm1::LoadResultPicture(std::string_view relativeName) {
  ImgClear.SetPicture(ui::Picture());
  LoadPictureFile(ImgClear, relativeName);
}

void TForm1::PlaySoundFile(std::string_view relativeName) { Env.PlaySound(DataPath(relativeName)); }

void TForm1::OpenDocument(std::string_view relativeName) { OpenDocumentAt(DataPath(relativeName)); }

// A desktop without a program for text files, or without an opener at all, would leave
// the player guessing; the notice tells where the file is, for any editor to open.
void TForm1::OpenDocumentAt(const std::string& path) {
  Env.ShellOpen(path, [this, path] {
    // Told once: the same document failing again (a player clicking on, waiting for a
    // window) tells nothing new until another one has failed.
    if (path == OpenFailureTold) return;
    OpenFailureTold = path;
    const std::string name = path.substr(path.rfind('/') + 1);
    std::u16string notice = u"「" + ui::Utf8ToUtf16Lossy(name) + u"」を開けませんでした。\r" +
                            u"お使いのテキストエディターで、次のファイルを開いてください。\r\r" + ui::Utf8ToUtf16Lossy(path);
    // The desktop may answer seconds later, after a question has started: a box then
    // would take the board from under the player's hand while the block falls on.
    if (A1.Enabled) {
      Tell(std::move(notice));
    } else {
      HeldNotices.push_back(std::move(notice));
    }
  });
}

void TForm1::ShowHeldNotices() {
  for (std::u16string& notice : std::exchange(HeldNotices, {})) Tell(std::move(notice));
  TellStudyTroubles();
}

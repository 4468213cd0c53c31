// The four ways the game uses the files of its folder: pictures into controls, sounds,
// documents handed to the desktop, and (at start-up) the play pointer.
#include "app/data_files.h"

#include <filesystem>
#include <iostream>

#include "app/form1.h"
#include "ui/file_io.h"

std::string TForm1::DataPath(std::string_view relativeName) const {
  return AppPath + std::string(relativeName);
}

std::string TForm1::UserFilePath(std::string_view relativeName) const {
  return UserPath + std::string(relativeName);
}

void TForm1::ChooseUserPath() {
  UserPath = AppPath;
  if (ui::CanCreateFileIn(AppPath + "data")) return;
  const std::string base = Env.UserDataFolder();
  if (base.empty()) return;
  const std::string folder = base + "/" + std::string(app::kAppId) + "/";
  std::error_code ec;
  std::filesystem::create_directories(folder + "data", ec);
  if (ec) {
    std::cerr << "jukugo-rakka: cannot create " << folder << "data: " << ec.message() << "\n";
    return;
  }
  UserPath = folder;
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

void TForm1::OpenDocument(std::string_view relativeName) { Env.ShellOpen(DataPath(relativeName)); }

// A throw-away program folder for scenario tests: the game looks for its data beside a
// pretend executable in here, and nothing a test writes touches the source tree.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace testing_support {

class ProgramFolder {
 public:
  ProgramFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("jukugo-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_ / "data");
  }
  ~ProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Exe() const { return (path_ / "jukugo-rakka").string(); }
  // Copies a file of the shipped data folder in, under the same name.
  void AddShippedData(const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(JUKUGO_SOURCE_DIR) / "data" / name, path_ / "data" / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support

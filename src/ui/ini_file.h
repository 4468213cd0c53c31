// A profile (INI) file of "[section]" headers and "key=value" lines, in CP932 on disk.
// Reads look keys up without regard to ASCII case; writes replace one key's value and
// leave every other line of the file as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

// The longest value a read returns, in bytes of the file's encoding.
inline constexpr std::size_t kIniValueMaxBytes = 2047;

// Pure text operations on the file's bytes.
std::optional<std::string> IniReadValue(std::string_view text, std::string_view section,
                                        std::string_view key);
std::string IniWriteValue(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value);

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  // The value, or the default when the file, the section or the key is missing.
  std::u16string ReadString(std::string_view section, std::string_view key,
                            std::u16string_view defaultValue) const;
  // False, with the reason in *error, when the file cannot be written.
  bool WriteString(std::string_view section, std::string_view key, std::u16string_view value,
                   std::string* error);
  // Several keys of one section in one replacement of the file: all or none.
  bool WriteStrings(std::string_view section,
                    const std::vector<std::pair<std::string, std::u16string>>& values, std::string* error);
  const std::string& FileName() const { return path_; }

 private:
  std::string path_;
};

}  // namespace ui

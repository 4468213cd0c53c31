// A profile (INI) file of "[section]" headers and "key=value" lines. On disk it is CP932
// while everything in it fits CP932, and UTF-8 behind a UTF-8 mark once something does
// not. Reads look keys up without regard to ASCII case; writes replace one key's value
// and leave every other line of the file as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

// The longest value a read returns, in bytes of the file's encoding.
inline constexpr std::size_t kIniValueMaxBytes = 2047;
// The largest profile file read or rewritten: a saved question takes a few kilobytes, so
// anything near this is not ours and is treated as unreadable rather than held in memory.
inline constexpr std::size_t kIniFileMaxBytes = 1u << 20;
// Starts a file written in UTF-8; a file without it is CP932.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Whether the text comes back from CP932 exactly as it is: a character that CP932 lacks,
// or one that only a look-alike stands for (U+301C for ～), does not fit.
bool FitsCp932(std::u16string_view text);

// Pure text operations on the file's bytes. A value is taken as the file holds it, in the
// file's encoding: blanks around it are not part of it, and one pair of quotes around it
// is taken off. So the writer quotes a value that begins or ends with a blank, a tab or a
// quote, and every value reads back exactly as written.
std::optional<std::string> IniReadValue(std::string_view text, std::string_view section,
                                        std::string_view key);
std::string IniWriteValue(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value);
// The same on the whole file, with its encoding: a value decoded, or the new file's bytes.
std::optional<std::u16string> IniReadString(std::string_view text, std::string_view section,
                                            std::string_view key);
std::string IniWriteStrings(std::string_view text, std::string_view section,
                            const std::vector<std::pair<std::string, std::u16string>>& values);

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

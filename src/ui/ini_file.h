// A profile (INI) file of "[section]" headers and "key=value" lines. It is read by the
// game's one rule for text files (ui/text_encoding.h), so a file saved by any editor in
// UTF-8, UTF-16 or CP932 reads as the editor showed it, and it is always written whole in
// one encoding: CP932 while everything in it fits CP932, UTF-8 behind a mark otherwise.
// Reads look keys up without regard to ASCII case; writes replace one key's value and
// leave every other line of the file as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/text_encoding.h"

namespace ui {

// The longest value a read returns, in bytes of the file's encoding.
inline constexpr std::size_t kIniValueMaxBytes = 2047;
// The largest profile file read or rewritten: a saved question takes a few kilobytes, so
// anything near this is not ours and is treated as unreadable rather than held in memory.
inline constexpr std::size_t kIniFileMaxBytes = 1u << 20;
// Starts a file written in UTF-8.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Whether the text comes back from CP932 exactly as it is: a character that CP932 lacks,
// or one that only a look-alike stands for (U+301C for ～), does not fit.
bool FitsCp932(std::u16string_view text);

// The whole text of a profile file, decoded. A value is taken as the file holds it:
// blanks around it are not part of it, and one pair of quotes around it is taken off. So
// a value that begins or ends with a blank, a tab or a quote is written in quotes, and
// every value reads back exactly as written.
class IniText {
 public:
  IniText() = default;  // an empty file
  static IniText FromBytes(std::string_view bytes);

  // The value, cut between characters to kIniValueMaxBytes bytes of the encoding the file
  // was read in; nothing when the section or the key is missing.
  std::optional<std::u16string> Read(std::string_view section, std::string_view key) const;
  // Sets the key, adding it (and its section) when missing.
  void Write(std::string_view section, std::string_view key, std::u16string_view value);
  // Takes out the section's header and every line up to the next section; false when
  // there was no such section.
  bool RemoveSection(std::string_view section);
  // The file to write: CP932 when every character fits it and the bytes read back as
  // this text (a short CP932 text may happen to be well-formed UTF-8), else UTF-8 with
  // its mark.
  std::string ToBytes() const;
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
  TextEncoding encoding_ = TextEncoding::Cp932;
};

// IniText on a file's bytes: one value, or the new file's bytes with the values set.
std::optional<std::u16string> IniReadString(std::string_view bytes, std::string_view section,
                                            std::string_view key);
std::string IniWriteStrings(std::string_view bytes, std::string_view section,
                            const std::vector<std::pair<std::string, std::u16string>>& values);

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  // The value, or the default when the file, the section or the key is missing.
  std::u16string ReadString(std::string_view section, std::string_view key,
                            std::u16string_view defaultValue) const;
  // The file's text; an empty one when there is no file. Nothing, with the reason in
  // *error, when a file is there but cannot be read.
  std::optional<IniText> Load(std::string* error) const;
  // Replaces the file with the text in one step (see WriteFileAtomically).
  bool Store(const IniText& text, std::string* error) const;
  // False, with the reason in *error, when the file cannot be read or written.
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

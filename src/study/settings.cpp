/*
 * Keeps menu choices in memory until they are in the settings file. Hold notes a choice in held_,
 * Read lays held_ over the file's values, and Change reads the file again and writes only the keys
 * that differ. held_ is emptied only once the file agrees with it, so a failed change can be tried
 * again.
 */
#include "study/settings.h"

#include <iostream>

#include "study/stored_values.h"
#include "ui/file_io.h"
#include "ui/ini_file.h"
#include "ui/utf8.h"

namespace study {

namespace {

constexpr std::string_view kLeftAloneReason = "読み込めないファイルなので、上書きせずにそのまま残しています";

// The value the file gives, if it gives one the game reads.
std::optional<bool> ValueIn(const ui::IniText& ini, const SettingKey& key) {
  const auto value = ini.Read(kSettingsSection, key.Key);
  if (value == u"1") return true;
  if (value == u"0") return false;
  return std::nullopt;
}

// Every setting but Review lands on Dictionary, so a third one needs its own case here.
bool& Member(SettingValues& v, Setting which) { return which == Setting::Review ? v.Review : v.Dictionary; }

}  // namespace

std::optional<std::string> SettingsFile::ReadBytes() {
  // A missing file reads as the header alone: each key takes its default, and the first change
  // writes the header along with the keys.
  if (!noPlace_.empty() || !ui::PathExists(path_)) return std::string(kSettingsHeader);
  std::optional<std::string> bytes = ui::ReadFileBytes(path_, kMaxBytes);
  if (!bytes) {
    Troubles.Report({FileTrouble::Kind::LeftAlone, path_, {}});
    return std::nullopt;
  }
  return bytes;
}

SettingValues SettingsFile::Read() {
  const std::optional<std::string> bytes = ReadBytes();
  const std::optional<ui::IniText> ini = bytes ? std::optional(ui::IniText::FromBytes(*bytes)) : std::nullopt;
  SettingValues v;
  for (const SettingKey& key : kSettingKeys) {
    const auto it = held_.find(key.Which);
    // A held choice wins, then the file's value, then the default; a held choice therefore shows
    // even when the file cannot be read.
    Member(v, key.Which) = it != held_.end() ? it->second : ini ? ValueIn(*ini, key).value_or(key.Default) : key.Default;
  }
  return v;
}

bool SettingsFile::Fail(std::string reason) {
  // Copied here because the next line moves reason away.
  lastFailure_ = reason;
  Troubles.Report({FileTrouble::Kind::NotWritten, path_, std::move(reason)});
  return false;
}

bool SettingsFile::Change() {
  if (held_.empty()) return true;
  auto fail = [this](FileTrouble::Kind kind, std::string reason) {
    if (kind == FileTrouble::Kind::NotWritten) return Fail(std::move(reason));
    lastFailure_ = std::move(reason);
    Troubles.Report({kind, path_, {}});
    return false;
  };
  // Must come before ReadBytes, which answers with the header when there is no place, so the
  // change would go on to the write.
  if (!noPlace_.empty()) return fail(FileTrouble::Kind::NotWritten, noPlace_);
  const std::optional<std::string> bytes = ReadBytes();
  if (!bytes) return fail(FileTrouble::Kind::LeftAlone, std::string(kLeftAloneReason));
  ui::IniText ini = ui::IniText::FromBytes(*bytes);
  bool changed = false;
  for (const SettingKey& key : kSettingKeys) {
    const auto it = held_.find(key.Which);
    // A value the file says so already is left as the player wrote it.
    if (it == held_.end() || ValueIn(ini, key) == it->second) continue;
    ini.Write(kSettingsSection, key.Key, it->second ? u"1" : u"0");
    changed = true;
  }
  if (!changed) {
    held_.clear();
    return true;
  }
  // Always UTF-8, without a mark: the player's editor opens it as it is.
  std::string error;
  if (!ui::WriteFileAtomically(path_, ui::Utf16ToUtf8(ini.Text()), &error)) return fail(FileTrouble::Kind::NotWritten, error);
  held_.clear();
  lastFailure_.clear();
  Troubles.Passed(path_);
  Troubles.Forgive();
  return true;
}

}  // namespace study

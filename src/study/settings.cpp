#include "study/settings.h"

#include <iostream>

#include "study/stored_values.h"
#include "ui/file_io.h"
#include "ui/ini_file.h"
#include "ui/utf8.h"

namespace study {

namespace {

constexpr std::string_view kLeftAloneReason = "読み込めないファイルなので、上書きせずにそのまま残しています";

bool ReviewIn(const ui::IniText& ini) {
  const auto value = ini.Read(kSettingsSection, kReviewSettingKey);
  if (value == u"1") return true;
  if (value == u"0") return false;
  return kReviewByDefault;
}

}  // namespace

std::optional<std::string> SettingsFile::ReadBytes() {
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
  SettingValues v;
  v.Review = bytes ? ReviewIn(ui::IniText::FromBytes(*bytes)) : kReviewByDefault;
  if (review_) v.Review = *review_;
  return v;
}

bool SettingsFile::Fail(std::string reason) {
  lastFailure_ = reason;
  Troubles.Report({FileTrouble::Kind::NotWritten, path_, std::move(reason)});
  return false;
}

bool SettingsFile::Change() {
  if (!review_) return true;
  auto fail = [this](FileTrouble::Kind kind, std::string reason) {
    if (kind == FileTrouble::Kind::NotWritten) return Fail(std::move(reason));
    lastFailure_ = std::move(reason);
    Troubles.Report({kind, path_, {}});
    return false;
  };
  if (!noPlace_.empty()) return fail(FileTrouble::Kind::NotWritten, noPlace_);
  const std::optional<std::string> bytes = ReadBytes();
  if (!bytes) return fail(FileTrouble::Kind::LeftAlone, std::string(kLeftAloneReason));
  ui::IniText ini = ui::IniText::FromBytes(*bytes);
  if (ReviewIn(ini) == *review_ && ini.Read(kSettingsSection, kReviewSettingKey)) {
    review_.reset();  // the file says so already: left as the player has it
    return true;
  }
  ini.Write(kSettingsSection, kReviewSettingKey, *review_ ? u"1" : u"0");
  // Always UTF-8, without a mark: the player's editor opens it as it is.
  std::string error;
  if (!ui::WriteFileAtomically(path_, ui::Utf16ToUtf8(ini.Text()), &error)) return fail(FileTrouble::Kind::NotWritten, error);
  review_.reset();
  lastFailure_.clear();
  Troubles.Passed(path_);
  Troubles.Forgive();
  return true;
}

}  // namespace study

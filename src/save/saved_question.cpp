/*
 * Keeps up to two questions in the INI text, each with its record's stamp. A lookup tries the
 * current section before the previous one; a save sets the older question aside before writing its
 * own. The text changes in memory, and storing it is left to the caller.
 */
#include "save/saved_question.h"

namespace save {

namespace {

constexpr std::string_view kStampKey = "Record";

void PutIn(ui::IniText& ini, std::string_view section, const SavedQuestion& q, const std::string& stamp) {
  ini.Write(section, "Jukugo", q.Jukugo);
  ini.Write(section, "Imi", q.Imi);
  ini.Write(section, "Yomi", q.Yomi);
  ini.Write(section, kStampKey, std::u16string(stamp.begin(), stamp.end()));
}

// Missing keys read as a resume reads them.
SavedQuestion ReadFrom(const ui::IniText& ini, std::string_view section) {
  return {ini.Read(section, "Jukugo").value_or(u"熟語落下"), ini.Read(section, "Imi").value_or(u""),
          ini.Read(section, "Yomi").value_or(u"じゅくごらっか")};
}

}  // namespace

std::optional<std::string_view> SectionOfRecord(const ui::IniText& ini, const RecordStamps& stamps) {
  const auto current = ini.Read(kQuestionSection, kStampKey);
  if (!current || stamps.Names(*current)) return kQuestionSection;
  const auto previous = ini.Read(kPreviousQuestionSection, kStampKey);
  // Unlike the current section, the previous one is not taken without a stamp.
  if (previous && stamps.Names(*previous)) return kPreviousQuestionSection;
  return std::nullopt;
}

void PutSavedQuestion(ui::IniText& ini, const SavedQuestion& question, const std::string& stamp,
                      const std::optional<RecordStamps>& keepFor) {
  std::optional<SavedQuestion> kept;
  if (keepFor) {
    // Copied out before any section changes, since the source may be the section removed next or
    // the one overwritten last.
    if (auto section = SectionOfRecord(ini, *keepFor)) kept = ReadFrom(ini, *section);
  }
  ini.RemoveSection(kPreviousQuestionSection);
  // Stamped anew with Game, even where the match was by Whole.
  if (kept) PutIn(ini, kPreviousQuestionSection, *kept, keepFor->Game);
  PutIn(ini, kQuestionSection, question, stamp);
}

}  // namespace save

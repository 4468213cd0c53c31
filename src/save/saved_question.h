// The added question of a saved game, in data/TuikaMondai.ini: the idiom, meaning and
// reading in section TuikaMondai, and beside them (key Record) the stamp of the record
// file they belong to. A save writes the INI file first and the record second; while it
// does, the question of the record still on disk stays in a section of its own, so that
// a save cut short between the two files leaves a record whose question is still there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "save/save_record.h"
#include "ui/ini_file.h"

namespace save {

inline constexpr std::string_view kQuestionSection = "TuikaMondai";
inline constexpr std::string_view kPreviousQuestionSection = "TuikaMondaiPrevious";

struct SavedQuestion {
  std::u16string Jukugo, Imi, Yomi;
};

// The section that holds the question of the record with these stamps: TuikaMondai when its
// stamp is one of them or when it has none (a file of a game that kept no stamp, or no file
// at all), else the kept section when its stamp is one of them. Nothing when both name other
// records: the question of this record is lost.
std::optional<std::string_view> SectionOfRecord(const ui::IniText& ini, const RecordStamps& stamps);

// Puts the question of a save into the text: its three keys and its record's stamp. When
// `keepFor` names the record on disk (a game saved during an added question), the
// question that belongs to it is kept aside first; otherwise no kept section remains.
void PutSavedQuestion(ui::IniText& ini, const SavedQuestion& question, const std::string& stamp,
                      const std::optional<RecordStamps>& keepFor);

}  // namespace save

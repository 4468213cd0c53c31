// The question bank's part of the main window: loading the added questions and filling
// the built-in table at start-up, the draw, the menu command that opens the file, and the
// dictionary's idioms joining the pool or leaving it.
#include <algorithm>
#include <iostream>
#include <new>

#include "app/data_files.h"
#include "app/form1.h"
#include "bank/added_questions.h"
#include "bank/builtin_idioms.h"
#include "bank/question_draw.h"
#include "ui/file_io.h"
#include "ui/utf8.h"

void TForm1::LoadTuikaMondai() {
  // The player's own copy when the game keeps its files apart from the program. Whatever
  // is there is the player's file: one that is not a regular file is reported, not skipped.
  std::string path = HasUserFolder() ? UserFilePath(app::files::TuikaText) : std::string();
  if (path.empty() || !ui::PathExists(path)) path = DataPath(app::files::TuikaText);
  if (!ui::PathExists(path)) return;
  // Whatever the file holds, start-up goes on: at worst without added questions.
  try {
    auto added = bank::ReadAddedQuestionsFile(path);
    if (!added) return;
    TuikaCount = static_cast<int>(added->Jukugo.size());
    TuikaJukugo = std::move(added->Jukugo);
    TuikaImi = std::move(added->Imi);
    TuikaYomi = std::move(added->Yomi);
    TuikaUsed.assign(TuikaCount, false);
    OwnTuikaCount = TuikaCount;
  } catch (const std::bad_alloc&) {
    std::cerr << "jukugo-rakka: not enough memory for the questions of " << path << "; none this time\n";
    TuikaCount = 0;
    TuikaJukugo.clear();
    TuikaImi.clear();
    TuikaYomi.clear();
    TuikaUsed.clear();
    OwnTuikaCount = 0;
  }
  TuikaUsedCount = 0;
}

void TForm1::FillJukugo() {
  for (int k = 1; k <= bank::kBuiltinIdiomCount; ++k) {
    const bank::BuiltinIdiom& e = bank::kBuiltinIdioms[k - 1];
    Imi[k] = e.Imi;
    Jukugo[k] = e.Jukugo;
    Yomi[k] = e.Yomi;
  }
}

void TForm1::FollowDictionaryChoice() {
  const bool joined = TuikaCount > OwnTuikaCount;
  if (DictionaryItem.Checked == joined) return;
  auto ownOnly = [this] {
    TuikaJukugo.truncate(OwnTuikaCount);
    TuikaImi.truncate(OwnTuikaCount);
    TuikaYomi.truncate(OwnTuikaCount);
    TuikaUsed.resize(OwnTuikaCount);
  };
  if (joined) {
    ownOnly();
  } else {
    const bank::AddedQuestions* pack = Pack.Entries();
    if (!pack) return;  // named on standard error when it was read
    try {
      for (std::size_t k = 0; k < pack->Jukugo.size(); ++k) {
        TuikaJukugo.push_back(pack->Jukugo[k]);
        TuikaImi.push_back(pack->Imi[k]);
        TuikaYomi.push_back(pack->Yomi[k]);
      }
      TuikaUsed.resize(TuikaJukugo.size(), false);
    } catch (const std::bad_alloc&) {
      std::cerr << "jukugo-rakka: not enough memory for the dictionary's idioms; the game goes on without them\n";
      ownOnly();
    }
  }
  TuikaCount = static_cast<int>(TuikaJukugo.size());
  TuikaUsedCount = static_cast<int>(std::count(TuikaUsed.begin(), TuikaUsed.end(), true));
}

void TForm1::DictionaryItemClick() {
  // Read now, when the player chooses it: a pack that cannot be read is told here, and
  // the choice is not taken.
  if (!DictionaryItem.Checked && !Pack.Entries()) {
    Tell(u"「" + ui::Utf8ToUtf16Lossy(Pack.Path()) + u"」を読み込めないため、辞書の四字熟語は出題できません。");
    return;
  }
  DictionaryItem.Checked = !DictionaryItem.Checked;
  Study.Choose(study::Setting::Dictionary, DictionaryItem.Checked);
}

void TForm1::PickQuestion() {
  bank::DrawFlags flags{Used, UsedCount, TuikaUsed, TuikaUsedCount};
  QNo = bank::DrawQuestion(flags, [this](int n) { return Env.Random(n); });
  CurJukugo = QNo < bank::kBuiltinIdiomCount ? Jukugo[QNo + 1] : TuikaJukugo[QNo - bank::kBuiltinIdiomCount];
  SavedTextsMissing = false;
}

// Hands the file to the desktop's editor; a missing file is not created. When the game
// keeps its files in the player's data folder, the player edits a copy of the shipped
// file there, made on first use.
void TForm1::A1Click() {
  const std::string shipped = DataPath(app::files::TuikaText);
  if (!HasUserFolder()) return OpenDocumentAt(shipped);
  const std::string own = UserFilePath(app::files::TuikaText);
  if (own != shipped && !ui::FileExists(own) && ui::FileExists(shipped)) ui::CopyFileTo(shipped, own);
  OpenDocumentAt(ui::FileExists(own) ? own : shipped);
}

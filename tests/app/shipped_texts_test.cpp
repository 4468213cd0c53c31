// What the player reads in our own words, wherever it is written: the help text, the
// header of the added-questions file, the notebook's header, the usage text at the
// terminal, the boxes and windows in the program's sources, and the desktop's entries.
// One thing is said with one word everywhere (docs/editor-notes.md keeps the list).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "study/missed_idioms.h"

namespace {

struct Place {
  std::string name;
  std::string text;
};

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<Place> EveryPlaceThePlayerReads() {
  const std::filesystem::path source = JUKUGO_SOURCE_DIR;
  std::vector<Place> places;
  for (const char* name : {"作品について.txt", "追加問題.txt", "packaging/org.example.jukugorakka.desktop",
                           "packaging/org.example.jukugorakka.metainfo.xml"}) {
    places.push_back({name, FileText(source / name)});
  }
  places.push_back({"the notebook's header", study::MissedIdiomsText({})});
  const char* const help[] = {"jukugo-rakka", "--help"};
  places.push_back({"--help", app::ReadCommandLine(2, help).out});
  // The boxes, the windows and their reasons are string literals of the sources.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "src")) {
    const auto ext = entry.path().extension();
    if (ext == ".cpp" || ext == ".h") places.push_back({entry.path().string(), FileText(entry.path())});
  }
  return places;
}

// Where `variant` stands in `text` but not as the start of `word` (エディタ inside エディター).
std::size_t VariantAt(const std::string& text, const std::string& variant, const std::string& word) {
  for (std::size_t at = text.find(variant); at != std::string::npos; at = text.find(variant, at + 1)) {
    if (text.compare(at, word.size(), word) != 0) return at;
  }
  return std::string::npos;
}

TEST(ShippedTexts, SayEachThingWithTheSameWordEverywhere) {
  struct Word {
    const char* word;
    const char* variant;
  };
  const Word words[] = {
      {"エディター", "エディタ"},
      {"フォルダー", "フォルダ"},
      {"ユーザー", "ユーザ"},
      {"ポインター", "ポインタ"},
      {"Shift_JIS", "Shift-JIS"},
      {"Shift_JIS", "SJIS"},
      {"まちがえた", "間違"},
      {"保存したゲーム", "セーブデータ"},
      {"バージョン", "名前と版"},
      {"復習", "おさらい"},
      {"段階", "ステップ"},
      {"まちがい", "不正解"},
  };
  const std::vector<Place> places = EveryPlaceThePlayerReads();
  ASSERT_GT(places.size(), 6u) << "the sources were found";
  for (const Place& place : places) {
    ASSERT_FALSE(place.text.empty()) << place.name;
    for (const Word& w : words) {
      const std::size_t at = VariantAt(place.text, w.variant, w.word);
      EXPECT_EQ(at, std::string::npos) << place.name << " says " << w.variant << " where the others say " << w.word
                                       << ": …" << place.text.substr(at == std::string::npos ? 0 : at, 60);
    }
  }
}

}  // namespace

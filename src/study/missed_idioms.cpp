#include "study/missed_idioms.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ostream>

#include "ui/utf8.h"

namespace study {

namespace {

// What the file is and what the player may do with it; the reader skips these 15 lines,
// and every write puts them back as they are here.
constexpr std::array<std::string_view, 15> kHeader = {
    "【熟語落下　まちがえた熟語】",
    "ゲームでまちがえた四字熟語を、新しいものから順に書きとめたファイルです。",
    "落ちてきた豆腐がほかの豆腐にぶつかったとき、板から落ちたとき、順番のちがう位置に乗ったときに、その熟語が書き足されます。",
    "同じ熟語をまたまちがえると、その熟語はいちばん上に移ります。",
    "「ゲーム」メニューの「まちがえた熟語」で一覧を開くと、覚えた熟語を消すことができます。",
    "",
    "16行目からは、1つの熟語につき3行（熟語、意味、読み）が並んでいます。",
    "「追加問題.txt」と同じ書き方なので、練習したい熟語の3行を「追加問題.txt」の最後に写すと、",
    "次にゲームを起動したときから、その熟語も出題されます（「追加問題.txt」は「問題の追加」メニューで開けます）。",
    "このファイルは自分で書き換えてもかまいませんが、3行ひと組の並びはくずさないでください。",
    "並びがくずれていると、ゲームは元のファイルを「まちがえた熟語.txt.unreadable」という名前に変えて残し、",
    "読み込めた熟語だけで新しく書き直します。",
    "はじめの15行は、ゲームが書き直すたびに元に戻ります。",
    "",
    "────────────────────────────────",
};

constexpr std::size_t kIdiomUnits = 4;

// A text as its line in the file holds it, and so as a reader gives it back: no longer
// than a reader keeps, and a line break or NUL, which would cut the groups apart, a blank.
std::u16string AsWritten(std::u16string_view text) {
  std::u16string line(bank::CapText(text));
  std::replace_if(line.begin(), line.end(), [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\0'; }, u' ');
  return line;
}

void AppendLine(std::string& out, std::u16string_view text) {
  out += ui::Utf16ToUtf8(AsWritten(text));
  out += '\n';
}

}  // namespace

bool NoteMiss(MissedIdiomList& list, MissedIdiom miss) {
  // Kept as the file will give it back.
  miss.Jukugo = AsWritten(miss.Jukugo);
  if (miss.Jukugo.size() != kIdiomUnits) return false;
  miss.Imi = AsWritten(miss.Imi);
  miss.Yomi = AsWritten(miss.Yomi);
  ForgetIdiom(list, miss.Jukugo);
  list.insert(list.begin(), std::move(miss));
  return true;
}

bool ForgetIdiom(MissedIdiomList& list, std::u16string_view jukugo) {
  return std::erase_if(list, [&](const MissedIdiom& m) { return m.Jukugo == jukugo; }) > 0;
}

MissedIdiomList MissedIdiomsFrom(const bank::AddedQuestions& questions) {
  MissedIdiomList list;
  list.reserve(questions.Jukugo.size());
  for (std::size_t k = 0; k < questions.Jukugo.size(); ++k) {
    list.push_back({std::u16string(questions.Jukugo[k]), std::u16string(questions.Imi[k]),
                    std::u16string(questions.Yomi[k])});
  }
  return list;
}

std::string MissedIdiomsText(const MissedIdiomList& list) {
  std::string out;
  for (std::string_view line : kHeader) {
    out += line;
    out += '\n';
  }
  for (const MissedIdiom& m : list) {
    AppendLine(out, m.Jukugo);
    AppendLine(out, m.Imi);
    AppendLine(out, m.Yomi);
  }
  return out;
}

namespace {

void PrintText(std::string_view name, std::u16string_view text, std::ostream& os) {
  os << name << " \"";
  for (char c : ui::Utf16ToUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      os << '\\' << c;
    } else if (c == '\r') {
      os << "\\r";
    } else if (c == '\n') {
      os << "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      os << escaped;
    } else {
      os << c;
    }
  }
  os << '"';
}

}  // namespace

void PrintTo(const MissedIdiom& entry, std::ostream* os) {
  *os << '{';
  PrintText("Jukugo", entry.Jukugo, *os);
  *os << ", ";
  PrintText("Imi", entry.Imi, *os);
  *os << ", ";
  PrintText("Yomi", entry.Yomi, *os);
  *os << '}';
}

}  // namespace study

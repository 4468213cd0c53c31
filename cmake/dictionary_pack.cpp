#include "dictionary_pack.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <utility>

namespace dictionary_pack {

namespace {

// --- text -------------------------------------------------------------------------

// One line of EUC-JP (JIS X 0208 and 0212) to UTF-8; nothing when it is not EUC-JP.
class EucJpDecoder {
 public:
  EucJpDecoder() : cd_(iconv_open("UTF-8", "EUC-JP")) {}
  ~EucJpDecoder() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  EucJpDecoder(const EucJpDecoder&) = delete;
  EucJpDecoder& operator=(const EucJpDecoder&) = delete;

  bool Ready() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> Decode(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 2 + 4, '\0');  // every EUC-JP character grows at most 1.5 times
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - dstLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

// UTF-8 (well-formed: iconv wrote it) to code points, and back.
std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

std::string Utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::size_t Characters(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char b) {
    return (static_cast<unsigned char>(b) & 0xC0) != 0x80;
  }));
}

// A kanji the game can put on one tofu block: one UTF-16 unit, so the BMP's CJK ideographs
// and the iteration mark 々.
bool IsBlockKanji(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) || c == U'々';
}

// Hiragana, with katakana turned into hiragana; nothing when another character stands in it.
std::optional<std::string> HiraganaReading(std::string_view utf8) {
  std::u32string units = CodePoints(utf8);
  if (units.empty()) return std::nullopt;
  for (char32_t& c : units) {
    if (c >= U'ァ' && c <= U'ヶ') c -= U'ァ' - U'ぁ';
    if (c == U'ヽ' || c == U'ヾ') c -= U'ヽ' - U'ゝ';
    const bool kana = (c >= U'ぁ' && c <= U'ゖ') || c == U'ゝ' || c == U'ゞ' || c == U'ー';
    if (!kana) return std::nullopt;
  }
  return Utf8(units);
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// --- the dictionary's tag codes ---------------------------------------------------

// Codes of the EDICT format that stand in parentheses before a gloss: parts of speech,
// usage, field and status marks. Parentheses that hold anything else are part of the
// English and stay.
bool IsCode(std::string_view t) {
  static const std::set<std::string_view> kCodes = {
      // parts of speech that no pattern below covers
      "n", "adj", "adv", "aux", "conj", "ctr", "exp", "int", "num", "pn", "pref", "prt", "suf", "cop", "unc", "vi",
      "vt", "vs", "vk", "vn", "vr", "vz", "iv",
      // usage and status
      "P", "X", "abbr", "arch", "ateji", "chn", "col", "dated", "derog", "eK", "ek", "fam", "fem", "gikun", "hist",
      "hon", "hum", "iK", "id", "ik", "io", "joc", "m-sl", "male", "male-pl", "oK", "obs", "obsc", "ok", "on-mim",
      "poet", "pol", "proverb", "quote", "rare", "rK", "sens", "sl", "uK", "uk", "vulg", "yoji", "form", "net-sl",
      "yoji-k",
      // fields
      "Buddh", "Christn", "MA", "Shinto", "agric", "anat", "archeol", "archit", "art", "astron", "audvid", "aviat",
      "baseb", "biochem", "biol", "bot", "bus", "chem", "comp", "cryst", "ecol", "econ", "elec", "electr", "embryo",
      "engr", "ent", "finc", "fish", "food", "gardn", "genet", "geogr", "geol", "geom", "go", "golf", "gramm",
      "grmyth", "hanaf", "horse", "law", "ling", "logic", "mahj", "math", "mech", "med", "met", "mil", "min",
      "music", "ornith", "paleo", "pathol", "pharm", "phil", "photo", "physics", "physiol", "print", "psy", "psych",
      "rail", "shogi", "sports", "stat", "sumo", "telec", "tradem", "vidg", "zool"};
  if (kCodes.count(t) != 0) return true;
  // Parts of speech with a suffix: adj-na, adv-to, n-suf, v5k-s, vs-i, v1, v2a-s, aux-v…
  static const std::array<std::string_view, 9> kStems = {"adj-", "adv-", "aux-", "n-", "v1", "v2", "v4", "v5", "vs-"};
  for (std::string_view stem : kStems) {
    if (t.substr(0, stem.size()) == stem &&
        std::all_of(t.begin(), t.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; })) {
      return true;
    }
  }
  return false;
}

// A sense number "(2)": the number, or 0.
int SenseNumber(std::string_view t) {
  if (t.empty() || t.size() > 3 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  return std::stoi(std::string(t));
}

// A gloss with the parenthesised groups of codes before its text taken off.
struct Gloss {
  std::string_view text;          // the English
  std::vector<std::string> tags;  // the codes before it, one by one
  int sense = 0;                  // the sense it opens, or 0
};

Gloss SplitGloss(std::string_view gloss) {
  Gloss g;
  std::string_view rest = TrimSpaces(gloss);
  while (!rest.empty() && rest.front() == '(') {
    const std::size_t close = rest.find(')');
    if (close == std::string_view::npos) break;
    const std::string_view inside = rest.substr(1, close - 1);
    std::vector<std::string> codes;
    bool allCodes = !inside.empty();
    int sense = 0;
    for (std::size_t at = 0; at <= inside.size() && allCodes;) {
      std::size_t comma = inside.find(',', at);
      if (comma == std::string_view::npos) comma = inside.size();
      const std::string_view t = inside.substr(at, comma - at);
      if (const int n = SenseNumber(t); n != 0 && inside.size() == t.size()) {
        sense = n;
      } else if (IsCode(t)) {
        codes.emplace_back(t);
      } else {
        allCodes = false;
      }
      at = comma + 1;
    }
    if (!allCodes) break;
    if (sense != 0) g.sense = sense;
    g.tags.insert(g.tags.end(), codes.begin(), codes.end());
    rest = TrimSpaces(rest.substr(close + 1));
  }
  g.text = rest;
  return g;
}

std::vector<std::string_view> Split(std::string_view s, char by) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t next = s.find(by, at);
    parts.push_back(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return parts;
    at = next + 1;
  }
}

// --- one line ---------------------------------------------------------------------

struct Entry {
  std::string_view headword;
  std::string_view reading;  // empty for a headword written in kana alone
  std::string_view glosses;  // between the first and the last '/'
};

// `HEADWORD [READING] /GLOSSES/` or `HEADWORD /GLOSSES/`, or why it is neither.
std::optional<Entry> ParseEntry(std::string_view line, std::string& why) {
  const std::size_t slash = line.find(" /");
  if (slash == std::string_view::npos || line.size() < slash + 3 || line.back() != '/') {
    why = "not of the form HEADWORD [READING] /GLOSS/.../";
    return std::nullopt;
  }
  Entry e;
  std::string_view head = line.substr(0, slash);
  e.glosses = line.substr(slash + 2, line.size() - slash - 3);
  const std::size_t open = head.find(" [");
  if (open != std::string_view::npos) {
    if (head.back() != ']' || open + 3 > head.size()) {
      why = "the reading's brackets are not closed";
      return std::nullopt;
    }
    e.reading = head.substr(open + 2, head.size() - open - 3);
    head = head.substr(0, open);
    if (e.reading.empty() || e.reading.find_first_of(" []") != std::string_view::npos) {
      why = "the reading is empty or holds a blank";
      return std::nullopt;
    }
  }
  if (head.empty() || head.find_first_of(" []/") != std::string_view::npos) {
    why = "the headword is empty or holds a blank";
    return std::nullopt;
  }
  if (TrimSpaces(e.glosses).empty()) {
    why = "no gloss";
    return std::nullopt;
  }
  e.headword = head;
  return e;
}

// Whether any of the entry's glosses carries `code` among its tags.
bool Tagged(const std::vector<Gloss>& glosses, std::string_view code) {
  return std::any_of(glosses.begin(), glosses.end(), [&](const Gloss& g) {
    return std::find(g.tags.begin(), g.tags.end(), code) != g.tags.end();
  });
}

// Codes that EDICT writes before the first gloss about the headword or the reading of
// this line rather than about a sense. A line is one headword and one reading, so they
// stand among the first gloss's tags.
bool FirstGlossTagged(const std::vector<Gloss>& glosses, std::string_view code) {
  return !glosses.empty() && std::find(glosses[0].tags.begin(), glosses[0].tags.end(), code) != glosses[0].tags.end();
}

// A shortened text ends here: trailing blanks, punctuation and words that lead on to what
// was cut ("by a", "of the") come off.
std::string_view EndCleanly(std::string_view s) {
  static const std::array<std::string_view, 14> kLeading = {"a", "an", "the", "of", "and", "or", "to", "in",
                                                            "by", "with", "for", "on", "at", "as"};
  for (;;) {
    const std::string_view before = s;
    while (!s.empty() && (s.back() == ' ' || s.back() == ',' || s.back() == ';' || s.back() == ':' || s.back() == '-')) {
      s.remove_suffix(1);
    }
    const std::size_t space = s.rfind(' ');
    if (space != std::string_view::npos) {
      const std::string_view last = s.substr(space + 1);
      if (std::find(kLeading.begin(), kLeading.end(), last) != kLeading.end()) s = s.substr(0, space);
    }
    if (s == before) return s;
  }
}

// The longest start of `gloss` that ends after a whole word, outside any parenthesis left
// open, and fits `room` characters; empty when no word fits.
std::string_view CutAtWord(std::string_view gloss, std::size_t room) {
  std::string_view best;
  int depth = 0;
  std::size_t chars = 0;
  std::size_t lastOpenAtDepthZero = std::string_view::npos;
  for (std::size_t i = 0; i <= gloss.size(); ++i) {
    const bool end = i == gloss.size();
    if (end || gloss[i] == ' ') {
      std::string_view candidate = gloss.substr(0, i);
      // Inside a parenthesis: the words before it, so that no "(" is left open.
      if (depth > 0 && lastOpenAtDepthZero != std::string_view::npos) candidate = gloss.substr(0, lastOpenAtDepthZero);
      candidate = EndCleanly(candidate);
      if (Characters(candidate) <= room && candidate.size() > best.size()) best = candidate;
      if (chars > room) break;
    }
    if (end) break;
    if (gloss[i] == '(') {
      if (depth == 0) lastOpenAtDepthZero = i;
      ++depth;
    } else if (gloss[i] == ')' && depth > 0) {
      --depth;
    }
    if ((static_cast<unsigned char>(gloss[i]) & 0xC0) != 0x80) ++chars;
  }
  return best;
}

}  // namespace

std::string ShownMeaning(std::string_view glosses, std::size_t budget, bool* trimmed, bool* cut) {
  if (trimmed) *trimmed = false;
  if (cut) *cut = false;
  std::vector<std::string_view> kept;
  int sense = 0;
  for (std::string_view field : Split(glosses, '/')) {
    const Gloss g = SplitGloss(field);
    if (g.sense != 0) sense = g.sense;
    if (sense > 1) break;
    if (g.text.empty()) continue;  // the frequency mark "(P)", an empty field
    kept.push_back(g.text);
  }
  std::string shown;
  std::size_t taken = 0;
  for (std::string_view text : kept) {
    const std::size_t more = (shown.empty() ? 0 : 2) + Characters(text);
    if (Characters(shown) + more > budget) break;
    if (!shown.empty()) shown += "; ";
    shown += text;
    ++taken;
  }
  if (taken < kept.size() && trimmed) *trimmed = true;
  if (taken == 0 && !kept.empty()) {
    static constexpr std::string_view kMore = "...";
    shown = std::string(CutAtWord(kept[0], budget - kMore.size())) + std::string(kMore);
    if (trimmed) *trimmed = true;
    if (cut) *cut = true;
  }
  return shown;
}

Pack ReadEdict(std::istream& in, const std::set<std::string>& builtin, std::size_t budget) {
  Pack pack;
  Figures& f = pack.figures;
  EucJpDecoder decoder;
  if (!decoder.Ready()) {
    pack.problems.push_back("iconv cannot convert EUC-JP to UTF-8");
    return pack;
  }
  // A headword's place in `groups`, and whether the reading it holds came from a line
  // that marks its reading irregular or outdated (a later plain reading then replaces it).
  struct Taken {
    std::size_t at;
    bool markedReading;
  };
  std::unordered_map<std::string, Taken> taken;
  std::set<std::string> builtinMet;
  std::string raw;
  while (std::getline(in, raw)) {
    const std::uint64_t n = ++f.lines;
    std::string_view bytes = raw;
    if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
    const auto named = [&](const std::string& why) { pack.problems.push_back("line " + std::to_string(n) + ": " + why); };
    const std::optional<std::string> line = decoder.Decode(bytes);
    if (!line) {
      ++f.malformed;
      named("not EUC-JP");
      continue;
    }
    std::string why;
    const std::optional<Entry> e = ParseEntry(*line, why);
    if (!e) {
      ++f.malformed;
      named(why);
      continue;
    }
    if (n == 1) {
      // "　？？？ /EDICT, …/Created: 2021-02-03/": the dictionary's own header.
      const std::size_t created = e->glosses.find("Created: ");
      if (created != std::string_view::npos) pack.edition = std::string(TrimSpaces(Split(e->glosses.substr(created + 9), '/')[0]));
    }
    std::vector<Gloss> glosses;
    for (std::string_view field : Split(e->glosses, '/')) glosses.push_back(SplitGloss(field));
    if (!Tagged(glosses, "yoji")) continue;
    ++f.idiomLines;
    const std::u32string head = CodePoints(e->headword);
    if (head.size() != 4 || !std::all_of(head.begin(), head.end(), IsBlockKanji)) {
      ++f.notFourKanji;
      continue;
    }
    // The dictionary keeps common misspellings (危機一発 for 危機一髪) as headwords of
    // their own, marked as irregular kanji: a quiz must not teach them.
    if (FirstGlossTagged(glosses, "iK")) {
      ++f.irregularKanji;
      continue;
    }
    const std::string idiom(e->headword);
    if (builtin.count(idiom) != 0) {
      if (builtinMet.insert(idiom).second) ++f.builtinDuplicates;
      continue;
    }
    const std::optional<std::string> reading = HiraganaReading(e->reading);
    if (!reading) {
      ++f.readingNotKana;
      named("the reading of " + idiom + " is not kana");
      continue;
    }
    // Readings the dictionary marks as irregular (ik) or outdated kana (ok) are listed
    // among the others in no useful order; the first plain one is the one to learn.
    const bool marked = FirstGlossTagged(glosses, "ik") || FirstGlossTagged(glosses, "ok");
    if (const auto seen = taken.find(idiom); seen != taken.end()) {
      ++f.repeatedHeadword;
      if (seen->second.markedReading && !marked) {
        pack.groups[seen->second.at].reading = *reading;
        seen->second.markedReading = false;
        ++f.laterReading;
      }
      continue;
    }
    bool trimmed = false, cut = false;
    std::string meaning = ShownMeaning(e->glosses, budget, &trimmed, &cut);
    if (meaning.empty()) {
      ++f.noMeaning;
      named(idiom + " has no gloss in its first sense");
      continue;
    }
    f.trimmed += trimmed;
    f.cutInsideAGloss += cut;
    taken.emplace(idiom, Taken{pack.groups.size(), marked});
    pack.groups.push_back({idiom, std::move(meaning), *reading});
  }
  for (const Group& g : pack.groups) f.longestMeaning = std::max(f.longestMeaning, Characters(g.meaning));
  return pack;
}

std::string PackText(const Pack& pack) {
  const std::string edition = pack.edition.empty() ? std::string() : "（" + pack.edition + "版）";
  const std::string lines[kHeaderLines] = {
      "【熟語落下　辞書の四字熟語】　1～15行目は説明です。ゲームはこの15行を読み飛ばします。",
      "このファイルは、ゲームをビルドするときに、辞書ファイルEDICT" + edition +
          "の四字熟語から作られます。自分の問題は「追加問題.txt」に書いてください。",
      "Source: EDICT, the Japanese-English dictionary file of the Electronic Dictionary Research and "
      "Development Group (EDRDG), https://www.edrdg.org/",
      "Copyright: James William Breen and the Electronic Dictionary Research and Development Group.",
      "Licence: Creative Commons Attribution-ShareAlike 3.0 (CC BY-SA 3.0). This file is distributed under the "
      "same licence.",
      "The dictionary's licence: https://www.edrdg.org/edrdg/licence.html",
      "The licence's full terms: https://creativecommons.org/licenses/by-sa/3.0/",
      "ライセンス：クリエイティブ・コモンズ 表示-継承 3.0（CC BY-SA 3.0）。このファイルも同じライセンスで配布します。",
      "Changes: only the idioms of four kanji (tagged yoji) are kept, one per headword, without the 150 built into "
      "the game,",
      "and without the headwords the dictionary marks as irregular kanji; each meaning is the first sense's glosses,",
      "without the dictionary's codes, shortened to fit the meaning's two lines on screen.",
      "変更点：漢字4文字の四字熟語だけを、見出しごとに1問ずつ収めました。ゲームに入っている150問は除いてあります。",
      "意味は英語で、辞書の最初の語義の訳語を、画面の2行に収まるように短くしてあります。",
      "1問は3行ひと組で、1行目に熟語、2行目に意味、3行目に読みがあります（収めた熟語：" +
          std::to_string(pack.groups.size()) + "語）。",
      "▼▼▼▼▼　次の行（16行目）から問題です　▼▼▼▼▼",
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  for (const Group& g : pack.groups) text += g.idiom + "\n" + g.meaning + "\n" + g.reading + "\n";
  return text;
}

}  // namespace dictionary_pack

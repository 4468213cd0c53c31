// Build-time tool: writes the dictionary pack (data/辞書の四字熟語.txt) from the EDICT
// file, leaving out the game's built-in idioms, which it takes from the bank's own table.
// Usage: make_dictionary_pack EDICT OUTPUT
// Lines it cannot read are named on standard error and skipped; it fails only when the
// dictionary cannot be read at all or gives no idiom (the wrong file, most likely).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "bank/builtin_idioms.h"
#include "dictionary_pack.h"

namespace {

std::string Utf8(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {  // the built-in idioms are all within the BMP
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The first few problems, then how many more: a whole wrong file must not flood the log.
constexpr std::size_t kNamedProblems = 20;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_dictionary_pack EDICT OUTPUT\n";
    return 2;
  }
  const std::string source = argv[1], output = argv[2];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << "make_dictionary_pack: cannot read " << source << "\n";
    return 1;
  }
  std::set<std::string> builtin;
  for (const bank::BuiltinIdiom& e : bank::kBuiltinIdioms) builtin.insert(Utf8(e.Jukugo));

  const dictionary_pack::Pack pack = dictionary_pack::ReadEdict(in, builtin);
  if (in.bad()) {
    std::cerr << "make_dictionary_pack: reading " << source << " failed\n";
    return 1;
  }
  for (std::size_t i = 0; i < pack.problems.size() && i < kNamedProblems; ++i) {
    std::cerr << "make_dictionary_pack: " << source << ", " << pack.problems[i] << "; skipped\n";
  }
  if (pack.problems.size() > kNamedProblems) {
    std::cerr << "make_dictionary_pack: " << source << ": " << pack.problems.size() - kNamedProblems
              << " more lines skipped\n";
  }
  if (pack.groups.empty()) {
    std::cerr << "make_dictionary_pack: " << source << " holds no four-kanji idiom; is it the EDICT file?\n";
    return 1;
  }

  // Written whole beside the output and renamed over it, so an interrupted build never
  // leaves a short pack that looks up to date.
  const std::string partial = output + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << dictionary_pack::PackText(pack);
    out.close();
    if (!out) {
      std::cerr << "make_dictionary_pack: cannot write " << partial << "\n";
      std::remove(partial.c_str());
      return 1;
    }
  }
  if (std::rename(partial.c_str(), output.c_str()) != 0) {
    std::cerr << "make_dictionary_pack: cannot rename " << partial << " to " << output << "\n";
    std::remove(partial.c_str());
    return 1;
  }

  const dictionary_pack::Figures& f = pack.figures;
  std::cout << "Dictionary pack: " << pack.groups.size() << " idioms from " << f.idiomLines << " idiom lines of "
            << f.lines << " (" << f.malformed << " malformed, " << f.notFourKanji << " not four kanji, "
            << f.irregularKanji << " misspelt headwords, " << f.builtinDuplicates << " built-in idioms, "
            << f.repeatedHeadword << " further readings, " << f.readingNotKana << " readings not kana, "
            << f.laterReading << " idioms read by a later line's plain reading); "
            << f.trimmed << " meanings shortened (" << f.cutInsideAGloss << " cut at a word), the longest "
            << f.longestMeaning << " characters\n";
  return 0;
}

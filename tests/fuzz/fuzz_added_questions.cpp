// Fuzz target: the added-questions loader on any bytes, in every encoding it recognises.
// Every accepted idiom is four UTF-16 units, the three lists stay parallel, no kept text
// holds a lone surrogate, no meaning or reading is longer than a saved game holds, and the
// questions written as a notebook of missed idioms read back as themselves. The same
// holds for a miss of any texts, however long (a saved game's or an added question's).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bank/added_questions.h"
#include "study/missed_idioms.h"
#include "ui/utf8.h"

namespace {

void CheckText(std::u16string_view text, std::size_t maxUtf8) {
  const std::string utf8 = ui::Utf16ToUtf8(text);
  // A lone surrogate would come back as U+FFFD, not as itself.
  if (ui::Utf8ToUtf16(utf8) != std::u16string(text)) std::abort();
  if (utf8.size() > maxUtf8) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto q = bank::ParseAddedQuestions(std::string_view(reinterpret_cast<const char*>(data), size));
  if (q.Jukugo.size() != q.Imi.size() || q.Jukugo.size() != q.Yomi.size()) std::abort();
  for (std::size_t k = 0; k < q.Jukugo.size(); ++k) {
    if (q.Jukugo[k].size() != 4) std::abort();
    CheckText(q.Jukugo[k], 16);
    CheckText(q.Imi[k], bank::kTextMaxUtf8Bytes);
    CheckText(q.Yomi[k], bank::kTextMaxUtf8Bytes);
  }
  const auto entries = study::MissedIdiomsFrom(q);
  const auto back = bank::ParseAddedQuestions(study::MissedIdiomsText(entries));
  if (back.TextLeftOut || study::MissedIdiomsFrom(back) != entries) std::abort();

  // The bytes as the meaning and reading of a miss, repeated past any cut.
  const std::u16string text = ui::Utf8ToUtf16Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  std::u16string longText;
  while (!text.empty() && longText.size() < 3 * bank::kTextMaxUtf8Bytes) longText += text;
  study::MissedIdiomList misses;
  if (study::NoteMiss(misses, {u"一石二鳥", longText, text})) {
    const auto written = bank::ParseAddedQuestions(study::MissedIdiomsText(misses));
    if (written.TextLeftOut || study::MissedIdiomsFrom(written) != misses) std::abort();
  }
  return 0;
}

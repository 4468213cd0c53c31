// A meaning's height in the notebook window, measured from its characters' widths, is the
// height the window draws it at: no entry is cut short and none stands taller than its
// texts, at any width the list may have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/builtin_idioms.h"
#include "qt/study_look.h"
#include "qt/wrapped_text.h"

namespace {

// Meanings as players' notes and the dictionary's glosses hold them: Japanese with its
// punctuation, English of long and short words, both mixed, spaces doubled and at the
// ends, a word longer than any line, and characters the game's face does not have.
const std::vector<std::u16string> kMeanings = {
    u"ingratiation; sycophancy",
    u"excessive flattery; adulation",
    u"killing two birds with one stone; achieving two aims with a single action (deed, effort)",
    u"(yoji) being on one's guard and watching out for what may come, before it is too late, ever vigilant",
    u"an unbroken, uninterrupted, and never-ending sequence of events (esp. troubles) ... etc., etc.",
    u"  spaces at both ends  ",
    u"a  doubled   space between words, and a tab-free line",
    u"Supercalifragilisticexpialidociousandsomemorelettersthanalinecanhold",
    u"「一石二鳥」のように、一つのことで二つの得をすること（例：散歩で健康と気分転換）。",
    u"ＡＢＣ全角の英字と、半角のabcと、数字123・４５６が混ざった意味の説明",
    u"ちょっとした、ぎゅっと詰まった小さいっゃゅょの多い文ーーー長音符もーー",
    u"絵文字😀や𠮷のようにこの書体にない字を含む意味",
    u"結合文字か\u3099と、だ\u3099くてん付きの字",
};

std::vector<std::u16string> Texts() {
  std::vector<std::u16string> texts = kMeanings;
  for (const auto& e : bank::kBuiltinIdioms) texts.emplace_back(e.Imi);
  for (const auto& e : bank::kBuiltinIdioms) texts.push_back(std::u16string(e.Imi) + u"、" + std::u16string(e.Imi));
  return texts;
}

TEST(NotebookMeaning, MeasuredHeightIsTheLaidOutHeightAtEveryWidth) {
  // The notebook's meaning face; widths from a narrow window's to a wide one's, a few
  // pixels apart, so that lines end at every distance from their width.
  const QFont font = qtfront::look::Face(16, false);
  qtfront::TextMeasure measured(font);
  for (const std::u16string& text : Texts()) {
    const QString q = QString::fromStdU16String(text);
    for (int width = 40; width <= 640; width += 5) {
      ASSERT_EQ(measured.WrappedHeight(text, width), qtfront::WrappedText(q, font, width).Height())
          << q.toStdString() << " at " << width << " px";
    }
  }
}

}  // namespace

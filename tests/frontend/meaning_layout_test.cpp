// The built-in meanings and those of the dictionary pack as the player reads them in the
// meaning label: laid out by the painter's own line breaking, with the label's font and box.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTextLayout>

#include "app/form1.h"
#include "bank/added_questions.h"
#include "bank/builtin_idioms.h"
#include "pack/built_pack.h"
#include "qt/form_painter.h"
#include "ui/fake_platform.h"

namespace {

// The lines of a wrapped label's caption as the painter lays them out.
QStringList PaintedLines(const ui::Label& label) {
  const std::unique_ptr<QTextLayout> layout = qtfront::LayOutWrappedCaption(label);
  QStringList lines;
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    lines << layout->text().mid(line.textStart(), line.textLength());
  }
  return lines;
}

TEST(MeaningLabel, NoBuiltInMeaningLeavesALoneCharacterOnItsSecondLine) {
  ui::FakePlatform fake;
  TForm1 form(fake);
  for (std::size_t i = 0; i < bank::kBuiltinIdioms.size(); ++i) {
    const auto& e = bank::kBuiltinIdioms[i];
    form.LblImi.SetCaption(std::u16string(e.Imi));
    const QStringList lines = PaintedLines(form.LblImi);
    SCOPED_TRACE("entry " + std::to_string(i + 1) + ": " + lines.join(u'|').toStdString());
    // The label shows two lines; the painter lays out no line below its box, so a
    // meaning it did not lay out whole would be cut off.
    EXPECT_LE(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), qtfront::ToQString(e.Imi)) << "the whole meaning is shown";
    if (lines.size() == 2) {
      EXPECT_GT(lines.back().trimmed().size(), 1);
    }
  }
}

// Every English meaning of the pack, laid out in the meaning label, shows whole in the
// label's two lines, and no line break falls between two letters of a word (the layout
// breaks anywhere only when a word is wider than the label).
void ExpectEveryPackMeaningFitsTheLabel() {
  const std::optional<bank::AddedQuestions> pack = bank::ReadAddedQuestionsFile(JUKUGO_PACK_FILE);
  ASSERT_TRUE(pack.has_value()) << JUKUGO_PACK_FILE;
  ASSERT_GE(pack->Imi.size(), 3000u);
  ui::FakePlatform fake;
  TForm1 form(fake);
  for (std::size_t k = 0; k < pack->Imi.size(); ++k) {
    form.LblImi.SetCaption(std::u16string(pack->Imi[k]));
    const QStringList lines = PaintedLines(form.LblImi);
    SCOPED_TRACE("question " + std::to_string(k + 1) + " of the pack: " + lines.join(u'|').toStdString());
    EXPECT_LE(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), qtfront::ToQString(pack->Imi[k])) << "the whole meaning is shown";
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
      EXPECT_FALSE(!lines[i].isEmpty() && lines[i].back().isLetter() && lines[i + 1].front().isLetter())
          << "a word is split between two lines";
    }
  }
}

TEST(MeaningLabel, EveryDictionaryPackMeaningShowsWholeInTwoLinesBrokenBetweenWords) {
  SKIP_WITHOUT_DICTIONARY_PACK();
  ExpectEveryPackMeaningFitsTheLabel();
}

TEST(HighDpi, EveryDictionaryPackMeaningShowsWholeInTwoLinesOnAScreenScaledByTwo) {
  SKIP_WITHOUT_DICTIONARY_PACK();
  ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
  ExpectEveryPackMeaningFitsTheLabel();
}

}  // namespace

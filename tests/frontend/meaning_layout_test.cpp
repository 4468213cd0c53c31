// The built-in meanings as the player reads them in the meaning label: laid out by the
// painter's own line breaking, with the label's font and box.
#include <gtest/gtest.h>

#include <QTextLayout>

#include "app/form1.h"
#include "bank/builtin_idioms.h"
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

}  // namespace

// The built-in meanings as the player reads them in the meaning label: laid out with the
// label's own font and width, as the painter lays out a wrapped label.
#include <gtest/gtest.h>

#include <QTextLayout>

#include "app/form1.h"
#include "bank/builtin_idioms.h"
#include "qt/form_painter.h"
#include "ui/fake_platform.h"

namespace {

// The lines a caption breaks into in a wrapped label of the given font and width.
QStringList WrappedLines(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines << text.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return lines;
}

TEST(MeaningLabel, NoBuiltInMeaningLeavesALoneCharacterOnItsSecondLine) {
  ui::FakePlatform fake;
  TForm1 form(fake);
  const QFont font = qtfront::ToQFont(form.LblImi.GetFont());
  for (std::size_t i = 0; i < bank::kBuiltinIdioms.size(); ++i) {
    const auto& e = bank::kBuiltinIdioms[i];
    const QStringList lines = WrappedLines(qtfront::ToQString(e.Imi), font, form.LblImi.Width);
    SCOPED_TRACE("entry " + std::to_string(i + 1) + ": " + lines.join(u'|').toStdString());
    // The label shows two lines; a third would be cut off.
    EXPECT_LE(lines.size(), 2);
    if (lines.size() == 2) {
      EXPECT_GT(lines.back().trimmed().size(), 1);
    }
  }
}

}  // namespace

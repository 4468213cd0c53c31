#include "qt/wrapped_text.h"

#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <vector>

namespace qtfront {

WrappedText::WrappedText(const QString& text, const QFont& font, int width) : layout_(text, font) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout_.setTextOption(option);
  layout_.beginLayout();
  for (;;) {
    QTextLine line = layout_.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(std::max(width, 1));
    line.setPosition(QPointF(0, height_));
    height_ += line.height();
  }
  layout_.endLayout();
}

int WrappedText::Height() const { return static_cast<int>(std::ceil(height_)); }

namespace {

// How near a line's end may come to its width, in pixels, and still be judged from the
// summed widths: the layout adds its widths in 1/64 pixels.
constexpr qreal kSure = 0.5;

}  // namespace

TextMeasure::TextMeasure(const QFont& font) : font_(font), metrics_(font), own_(QRawFont::fromFont(font)) {
  // Letters, digits, kana and kanji on one line: one run of the face's own, whose height
  // every such line has. Where the layout takes another face for some of them, every text
  // is laid out.
  const WrappedText sample(QStringLiteral("Aa1あア一"), font_, 1 << 20);
  bool own = sample.LineCount() == 1;
  for (const QGlyphRun& run : sample.Layout().glyphRuns()) {
    own = own && run.rawFont().familyName() == own_.familyName() && run.rawFont().styleName() == own_.styleName();
  }
  lineHeight_ = own ? sample.Layout().lineAt(0).height() : 0;
}

const TextMeasure::Character* TextMeasure::Known(char16_t c) {
  auto& page = known_[c >> 8];
  if (!page) page = std::make_unique<std::array<std::optional<Character>, 256>>();
  std::optional<Character>& k = (*page)[c & 0xFF];
  if (!k) {
    const QChar ch(c);
    Character m;
    // Controls, line breaks, marks that join the character before and surrogate halves
    // are not measured alone.
    m.Plain = c >= 0x20 && !(c >= 0x7F && c < 0xA0) && !ch.isSurrogate() && !ch.isMark() &&
              ch.category() != QChar::Separator_Line && ch.category() != QChar::Separator_Paragraph &&
              ch.category() != QChar::Other_Format && own_.supportsCharacter(ch);
    if (m.Plain) {
      m.Advance = static_cast<float>(metrics_.horizontalAdvance(ch));
      m.Overhang = static_cast<float>(std::max<qreal>(0, -metrics_.rightBearing(ch)));
      m.Space = ch.isSpace();
    }
    k = m;
  }
  return &*k;
}

std::optional<int> TextMeasure::Lines(std::u16string_view text, int width) {
  if (lineHeight_ <= 0 || text.empty()) return std::nullopt;
  std::vector<const Character*> chars;
  chars.reserve(text.size());
  qreal whole = 0, overhang = 0;
  for (const char16_t c : text) {
    const Character* k = Known(c);
    if (!k->Plain) return std::nullopt;
    chars.push_back(k);
    whole += k->Advance;
    overhang = std::max<qreal>(overhang, k->Overhang);
  }
  const qreal lineWidth = std::max(width, 1);
  // Spaces that open or close the text, or stand two together, are laid out.
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i]->Space && (i == 0 || i + 1 == chars.size() || chars[i - 1]->Space)) return std::nullopt;
  }
  // The whole text on one line, with room for any overhang: no break to look for.
  if (whole + overhang + kSure < lineWidth) return 1;

  // Else line by line, as the layout fills them: whole pieces between two places a line
  // may break, the spaces that end a piece standing past the line's end.
  const QString q = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, q);
  int lines = 1;
  qreal filled = 0;  // the line so far, the spaces after its last piece included
  bool empty = true;
  qsizetype from = 0;
  while (from < q.size()) {
    breaks.setPosition(from);
    qsizetype to = breaks.toNextBoundary();
    if (to <= from || to > q.size()) to = q.size();
    qreal ink = 0, spaces = 0, overhangAtEnd = 0;
    for (qsizetype i = from; i < to; ++i) {
      const Character* k = chars[static_cast<std::size_t>(i)];
      if (k->Space) {
        spaces += k->Advance;
      } else {
        ink += spaces + k->Advance;
        spaces = 0;
        overhangAtEnd = k->Overhang;
      }
    }
    // A piece wider than a line is broken inside by the layout.
    if (ink + overhangAtEnd + kSure >= lineWidth) return std::nullopt;
    const qreal reach = filled + ink + overhangAtEnd;
    if (!empty && std::abs(reach - lineWidth) < kSure) return std::nullopt;
    if (!empty && reach > lineWidth) {
      ++lines;
      filled = 0;
    }
    filled += ink + spaces;
    empty = false;
    from = to;
  }
  return lines;
}

int TextMeasure::WrappedHeight(std::u16string_view text, int width) {
  if (const std::optional<int> lines = Lines(text, width)) {
    // Added line by line, as the layout does.
    qreal height = 0;
    for (int i = 0; i < *lines; ++i) height += lineHeight_;
    return static_cast<int>(std::ceil(height));
  }
  return WrappedText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())), font_, width).Height();
}

std::optional<qreal> TextMeasure::Width(std::u16string_view text) {
  qreal sum = 0;
  for (const char16_t c : text) {
    const Character* k = Known(c);
    if (!k->Plain) return std::nullopt;
    sum += k->Advance;
  }
  return sum;
}

}  // namespace qtfront

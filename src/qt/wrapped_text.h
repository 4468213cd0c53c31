// Texts wrapped as the notebook window wraps its meanings (QTextLayout, breaking between
// words, and between any two Japanese characters), and their heights measured without
// laying each out: the window sizes thousands of entries when it opens, and shaping each
// meaning would cost it a third of a second.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <array>
#include <memory>
#include <optional>
#include <string_view>

class QPainter;

namespace qtfront {

// A text laid out in lines of `width` pixels, the first at the top.
class WrappedText {
 public:
  WrappedText(const QString& text, const QFont& font, int width);
  int Height() const;
  int LineCount() const { return layout_.lineCount(); }
  void Draw(QPainter* p, QPoint at) const { layout_.draw(p, at); }
  const QTextLayout& Layout() const { return layout_; }

 private:
  QTextLayout layout_;
  qreal height_ = 0;
};

// Texts in one font measured from the widths of their characters, each measured once.
class TextMeasure {
 public:
  explicit TextMeasure(const QFont& font);
  // The height WrappedText gives the text, found from those widths and the places its
  // lines may break; the text is laid out only where they cannot tell for sure (a
  // character another face would draw, a word wider than the line, a line that ends
  // within a pixel of its width).
  int WrappedHeight(std::u16string_view text, int width);
  // The text's width on one line; none where a character is not the face's own. In the
  // game's faces it is the width the text is drawn at.
  std::optional<qreal> Width(std::u16string_view text);

 private:
  struct Character {
    float Advance = 0;
    float Overhang = 0;  // ink past the advance at the right, in pixels (0 or more)
    bool Plain = false;  // the face's own, on a line of the face's own height
    bool Space = false;
  };
  const Character* Known(char16_t c);
  // The lines the text takes, or none where the count is not sure.
  std::optional<int> Lines(std::u16string_view text, int width);

  QFont font_;
  QFontMetricsF metrics_;
  QRawFont own_;
  qreal lineHeight_ = 0;  // one line of the face's own characters; 0: every text is laid out
  std::array<std::unique_ptr<std::array<std::optional<Character>, 256>>, 256> known_;  // by high byte
};

}  // namespace qtfront

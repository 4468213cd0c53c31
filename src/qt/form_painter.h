// Draws a toolkit window's controls with QPainter: pictures with their colour key,
// stretch and size, labels with their fonts, alignment, word wrap and background.
// Converted pictures and laid-out texts are cached, so a frame only blits.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <map>
#include <memory>

#include "ui/form.h"

namespace qtfront {

// The screen face for a toolkit font: the requested family first, then the Japanese
// proportional gothics that stand in for it where it is not installed.
QFont ToQFont(const ui::Font& font);
// A caption as Qt draws it: the toolkit's "\r" line break becomes a real line break.
QString ToQString(std::u16string_view text);
QImage ToQImage(const ui::Picture& picture, bool colourKey);
// A word-wrapped label's caption laid out as the painter draws it, in label coordinates:
// lines of the label's width in its font and alignment, broken between any two Japanese
// characters, and inside a run of letters only where no space allows a break. Only the
// lines that start inside the label's box are laid out, so a huge caption costs no more
// than its box holds.
std::unique_ptr<QTextLayout> LayOutWrappedCaption(const ui::Label& label);

class FormPainter {
 public:
  // Paints the window's background and every visible control in drawing order.
  void Paint(QPainter& painter, const ui::Form& form);

 private:
  void PaintImage(QPainter& p, const ui::Image& img);
  void PaintLabel(QPainter& p, const ui::Label& lbl);
  // The control's picture ready to draw; `detailed` asks for its twice-size twin, where
  // it has one, marked as two device pixels per pixel.
  const QImage& Converted(const ui::Image& img, bool detailed);

  struct CachedImage {
    std::uint64_t id = 0;
    bool key = false;
    bool detailed = false;
    QImage image;
  };
  struct CachedText {
    std::uint64_t revision = static_cast<std::uint64_t>(-1);
    int width = -1;
    int height = -1;
    std::unique_ptr<QTextLayout> layout;
  };
  std::map<const ui::Image*, CachedImage> images_;
  std::map<const ui::Label*, CachedText> texts_;
};

}  // namespace qtfront

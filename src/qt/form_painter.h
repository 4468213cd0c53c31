// Draws a toolkit window's controls with QPainter: pictures with their colour key,
// stretch and size, labels with their fonts, alignment, word wrap and background.
// Converted pictures and laid-out texts are cached, so a frame only blits.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// A line of text with the start of its baseline.
using TextLine = std::pair<QPointF, QString>;

// How text in a bold its face does not have keeps one weight at every ratio. Qt's
// FreeType engine thickens such glyphs by a 24th of their size, but only the glyphs it
// caches unscaled below 64 pixels; scaled for a screen of more device pixels per pixel,
// it caches them thickened by the unscaled size (at ratio 2, half as much), and it fills
// larger ones from outlines, thickened only while their unscaled size is below 64.
enum class TextRoute {
  Qt,            // Qt's own drawing keeps the weight
  DevicePixels,  // drawn unscaled in the device's own pixels, at the size scaled
  Outlines,      // filled from outlines thickened here
};
TextRoute RouteFor(const QFont& font, const QPainter& p);

// Text as filled outlines: the letters of the face's regular weight, and the rim that
// thickens them by a 24th of the size, as the synthesized bold of the toolkit does.
struct OutlinedText {
  QPainterPath letters;
  QPainterPath rim;
  void Fill(QPainter& p, const QColor& colour) const;
};
OutlinedText Outline(const QFont& font, const std::vector<TextLine>& lines);

// Lines of text in the pen's colour, each at the start of its baseline, by the route
// `font` takes on `p`. Outlines are built anew: callers that draw the same text every
// frame keep them.
void DrawTextLines(QPainter& p, const QFont& font, const std::vector<TextLine>& lines);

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
    std::unique_ptr<QTextLayout> layout;  // a wrapped label's lines
    // Drawn from outlines: the text at the device pixels of the screen it was made for,
    // where its top-left corner stands from the label's, and, when the window's edges
    // cut it, the label's place it was cut for.
    QImage outlined;
    qreal outlinedScale = 0;
    QPoint outlinedAt;
    std::optional<QPoint> outlinedCutAt;
  };
  // The label's cache entry, emptied when the label has changed since.
  CachedText& TextOf(const ui::Label& lbl);
  // The caption's lines, each with the start of its baseline in label coordinates, as
  // Qt would place them.
  std::vector<TextLine> CaptionLines(const ui::Label& lbl, const QFont& font);
  // The label's text drawn from outlines at `scale` device pixels per pixel, made once
  // per caption: filling outlines every frame would cost a frame's time at ratio 2.
  const CachedText& Outlined(const ui::Label& lbl, const QFont& font, qreal scale);
  QRect client_;  // the window's area being painted
  std::map<const ui::Image*, CachedImage> images_;
  std::map<const ui::Label*, CachedText> texts_;
};

}  // namespace qtfront

#include "qt/form_painter.h"

#include <QFontMetricsF>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTextOption>
#include <cmath>

namespace qtfront {

namespace {

// Qt's FreeType engine thickens a face's missing bold only in the glyphs it caches,
// which it does below this size in device pixels.
constexpr int kQtThickensBelowPx = 64;

// Whether the face Qt found for a bold font is a regular one that it would thicken:
// the face's own weight class, from its OS/2 table, is below semi-bold.
bool SynthesizedBold(const QFont& font) {
  static std::map<QString, bool> known;
  const auto [it, added] = known.try_emplace(font.key(), false);
  if (added) {
    const QByteArray os2 = QRawFont::fromFont(font).fontTable("OS/2");
    const int weightClass = os2.size() >= 6 ? (static_cast<unsigned char>(os2[4]) << 8) | static_cast<unsigned char>(os2[5]) : 400;
    it->second = weightClass < 600;
  }
  return it->second;
}

// Device pixels per pixel of the painter's coordinates.
qreal ScaleOf(const QPainter& p) { return std::abs(p.deviceTransform().m11()); }

}  // namespace

TextRoute RouteFor(const QFont& font, const QPainter& p) {
  if (!font.bold() || !SynthesizedBold(font)) return TextRoute::Qt;
  const int px = font.pixelSize();
  if (px >= kQtThickensBelowPx) return TextRoute::Outlines;
  if (p.deviceTransform().type() <= QTransform::TxTranslate) return TextRoute::Qt;
  const qreal device = px * ScaleOf(p);
  if (std::lround(device) < kQtThickensBelowPx) return TextRoute::DevicePixels;
  // Past Qt's cache, filled from outlines of the unscaled size, which Qt thickens.
  if (device > kQtThickensBelowPx) return TextRoute::Qt;
  return TextRoute::Outlines;
}

void OutlinedText::Fill(QPainter& p, const QColor& colour) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(letters);
  p.drawPath(rim);
  p.restore();
}

OutlinedText Outline(const QFont& font, const std::vector<TextLine>& lines) {
  QFont regular = font;
  regular.setBold(false);
  regular.setUnderline(false);
  regular.setStrikeOut(false);
  OutlinedText out;
  // Strokes of one letter may overlap; every part of them is ink, as Qt fills glyphs.
  out.letters.setFillRule(Qt::WindingFill);
  for (const auto& [origin, text] : lines) out.letters.addText(origin, regular, text);
  QPainterPathStroker rim;
  rim.setWidth(font.pixelSize() / 24.0);
  rim.setJoinStyle(Qt::MiterJoin);
  out.rim = rim.createStroke(out.letters);
  // The underline keeps its own thickness, as the toolkit draws it under a bold.
  if (font.underline()) {
    const QFontMetricsF metrics(font);
    for (const auto& [origin, text] : lines) {
      out.letters.addRect(QRectF(origin.x(), origin.y() + metrics.underlinePos(), metrics.horizontalAdvance(text),
                                 metrics.lineWidth()));
    }
  }
  return out;
}

void DrawTextLines(QPainter& p, const QFont& font, const std::vector<TextLine>& lines) {
  switch (RouteFor(font, p)) {
    case TextRoute::Qt:
      p.save();
      p.setFont(font);
      for (const auto& [origin, text] : lines) p.drawText(origin, text);
      p.restore();
      return;
    case TextRoute::DevicePixels: {
      // Unscaled, a device pixel a unit: the same place, the size rounded to whole
      // device pixels.
      const qreal scale = ScaleOf(p);
      QFont device = font;
      device.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * scale)));
      p.save();
      p.scale(1 / scale, 1 / scale);
      p.setFont(device);
      for (const auto& [origin, text] : lines) p.drawText(origin * scale, text);
      p.restore();
      return;
    }
    case TextRoute::Outlines:
      Outline(font, lines).Fill(p, p.pen().color());
      return;
  }
}

QFont ToQFont(const ui::Font& f) {
  QFont font;
  font.setFamilies({QString::fromStdU16String(f.Name), QStringLiteral("MS PGothic"),
                    QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("VL PGothic"), QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(f.Height);
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  font.setUnderline(f.Underline);
  return font;
}

QString ToQString(std::u16string_view text) {
  QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  s.replace(QChar(u'\r'), QChar(QChar::LineSeparator));
  return s;
}

QImage ToQImage(const ui::Picture& picture, bool colourKey) {
  if (picture.Empty()) return {};
  // Written premultiplied at once: a straight copy converted afterwards would hold a
  // large picture twice.
  QImage img(picture.Width(), picture.Height(), QImage::Format_ARGB32_Premultiplied);
  // The whole pixel is compared, alpha included: a see-through icon pixel is no key for
  // the black of its lettering.
  const std::uint32_t key = picture.TransparentColor();
  const auto& px = picture.Pixels();
  for (int y = 0; y < picture.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint32_t p = px[static_cast<std::size_t>(y) * picture.Width() + x];
      line[x] = (colourKey && p == key) ? 0U : qAlpha(p) == 255 ? p : qPremultiply(p);
    }
  }
  return img;
}

void FormPainter::Paint(QPainter& p, const ui::Form& form) {
  client_ = QRect(0, 0, form.ClientWidth, form.ClientHeight);
  p.fillRect(client_, QColor::fromRgb(form.BackColor));
  for (const ui::Control* c : form.Controls()) {
    if (!c->Visible) continue;
    if (c->GetKind() == ui::Control::Kind::Image) {
      PaintImage(p, static_cast<const ui::Image&>(*c));
    } else {
      PaintLabel(p, static_cast<const ui::Label&>(*c));
    }
  }
}

const QImage& FormPainter::Converted(const ui::Image& img, bool detailed) {
  static const QImage kNone;
  const ui::Picture& picture = img.GetPicture();
  const bool colourKey = img.Transparent;
  if (picture.Empty()) return kNone;
  detailed = detailed && picture.Twice() != nullptr;
  // One converted picture per control: a new load replaces the old one, so the cache
  // never grows over a long game.
  CachedImage& slot = images_[&img];
  if (slot.id != picture.Id() || slot.key != colourKey || slot.detailed != detailed || slot.image.isNull()) {
    slot.id = picture.Id();
    slot.key = colourKey;
    slot.detailed = detailed;
    slot.image = ToQImage(detailed ? *picture.Twice() : picture, colourKey);
    if (detailed) slot.image.setDevicePixelRatio(2.0);
  }
  return slot.image;
}

void FormPainter::PaintImage(QPainter& p, const ui::Image& img) {
  const QImage& picture = Converted(img, p.device()->devicePixelRatioF() > 1.0);
  if (picture.isNull() || img.Width <= 0 || img.Height <= 0) return;
  const QRect box(img.Left, img.Top, img.Width, img.Height);
  p.save();
  // At any ratio of device pixels the pictures are resampled smoothly, never enlarged
  // pixel by pixel; a twin drawn at its own ratio is copied as it is.
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (img.Stretch) {
    QRect target = box;
    if (img.Proportional) {
      const QSize fitted = picture.deviceIndependentSize().toSize().scaled(box.size(), Qt::KeepAspectRatio);
      target = QRect(box.topLeft(), fitted);
    }
    p.drawImage(target, picture);
  } else {
    // A picture larger than its control is cut at the control's edges.
    p.setClipRect(box);
    p.drawImage(box.topLeft(), picture);
  }
  p.restore();
}

std::unique_ptr<QTextLayout> LayOutWrappedCaption(const ui::Label& label) {
  auto layout = std::make_unique<QTextLayout>(ToQString(label.Caption()), ToQFont(label.GetFont()));
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setAlignment(label.GetAlignment() == ui::Alignment::Center         ? Qt::AlignHCenter
                      : label.GetAlignment() == ui::Alignment::RightJustify ? Qt::AlignRight
                                                                            : Qt::AlignLeft);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  qreal y = 0;
  while (y < label.Height) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(label.Width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout->endLayout();
  return layout;
}

FormPainter::CachedText& FormPainter::TextOf(const ui::Label& lbl) {
  CachedText& cache = texts_[&lbl];
  if (cache.revision != lbl.Revision() || cache.width != lbl.Width || cache.height != lbl.Height) {
    cache = CachedText();
    cache.revision = lbl.Revision();
    cache.width = lbl.Width;
    cache.height = lbl.Height;
  }
  return cache;
}

std::vector<TextLine> FormPainter::CaptionLines(const ui::Label& lbl, const QFont& font) {
  const auto alignedLeft = [&](qreal room, qreal used) {
    switch (lbl.GetAlignment()) {
      case ui::Alignment::LeftJustify: return 0.0;
      case ui::Alignment::RightJustify: return room - used;
      case ui::Alignment::Center: return (room - used) / 2;
    }
    return 0.0;
  };
  std::vector<TextLine> lines;
  if (lbl.WordWrap()) {
    CachedText& cache = TextOf(lbl);
    if (!cache.layout) cache.layout = LayOutWrappedCaption(lbl);
    const QTextLayout& layout = *cache.layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      lines.emplace_back(QPointF(line.x() + alignedLeft(line.width(), line.naturalTextWidth()), line.y() + line.ascent()),
                         layout.text().mid(line.textStart(), line.textLength()));
    }
    return lines;
  }
  // Each line of an unwrapped caption aligned in the label's width on its own, one line
  // spacing below the last, as QPainter::drawText places them.
  const QFontMetricsF metrics(font);
  const QStringList texts = ToQString(lbl.Caption()).split(QChar(QChar::LineSeparator));
  for (qsizetype i = 0; i < texts.size(); ++i) {
    lines.emplace_back(QPointF(alignedLeft(lbl.Width, metrics.horizontalAdvance(texts[i])),
                               static_cast<qreal>(i) * metrics.lineSpacing() + metrics.ascent()),
                       texts[i]);
  }
  return lines;
}

const FormPainter::CachedText& FormPainter::Outlined(const ui::Label& lbl, const QFont& font, qreal scale) {
  CachedText& cache = TextOf(lbl);
  const QPoint place(lbl.Left, lbl.Top);
  if (cache.outlinedScale == scale && (!cache.outlinedCutAt || *cache.outlinedCutAt == place)) return cache;
  const OutlinedText text = Outline(font, CaptionLines(lbl, font));
  const QRect ink = (text.letters.boundingRect() | text.rim.boundingRect()).toAlignedRect();
  // Never more than the window can show of it, however long the caption.
  QRect shown = ink & client_.translated(-place);
  if (lbl.WordWrap()) shown &= QRect(0, 0, lbl.Width, lbl.Height);
  cache.outlinedScale = scale;
  cache.outlinedAt = shown.topLeft();
  cache.outlinedCutAt = shown == ink ? std::nullopt : std::optional(place);
  cache.outlined = QImage();
  if (shown.isEmpty()) return cache;
  cache.outlined = QImage(static_cast<int>(std::ceil(shown.width() * scale)), static_cast<int>(std::ceil(shown.height() * scale)),
                          QImage::Format_ARGB32_Premultiplied);
  cache.outlined.setDevicePixelRatio(scale);
  cache.outlined.fill(Qt::transparent);
  QPainter painter(&cache.outlined);
  painter.translate(-shown.topLeft());
  text.Fill(painter, QColor::fromRgb(lbl.GetFont().FontColor));
  return cache;
}

void FormPainter::PaintLabel(QPainter& p, const ui::Label& lbl) {
  const QRect box(lbl.Left, lbl.Top, lbl.Width, lbl.Height);
  if (!lbl.Transparent) p.fillRect(box, QColor::fromRgb(lbl.BackColor));
  if (lbl.Caption().empty()) return;
  const QFont font = ToQFont(lbl.GetFont());
  const TextRoute route = RouteFor(font, p);
  if (route != TextRoute::Qt) {
    p.save();
    if (lbl.WordWrap()) p.setClipRect(box);
    if (route == TextRoute::DevicePixels) {
      p.setPen(QColor::fromRgb(lbl.GetFont().FontColor));
      p.translate(lbl.Left, lbl.Top);
      DrawTextLines(p, font, CaptionLines(lbl, font));
    } else {
      const CachedText& text = Outlined(lbl, font, ScaleOf(p));
      p.drawImage(box.topLeft() + text.outlinedAt, text.outlined);
    }
    p.restore();
    return;
  }
  p.save();
  p.setFont(font);
  p.setPen(QColor::fromRgb(lbl.GetFont().FontColor));

  if (!lbl.WordWrap()) {
    int flags = Qt::AlignTop | Qt::TextDontClip;
    switch (lbl.GetAlignment()) {
      case ui::Alignment::LeftJustify: flags |= Qt::AlignLeft; break;
      case ui::Alignment::RightJustify: flags |= Qt::AlignRight; break;
      case ui::Alignment::Center: flags |= Qt::AlignHCenter; break;
    }
    p.drawText(box, flags, ToQString(lbl.Caption()));
    p.restore();
    return;
  }

  // Wrapped labels have a fixed box: lines are laid out once per caption, so even a
  // huge caption costs nothing per frame.
  CachedText& cache = TextOf(lbl);
  if (!cache.layout) cache.layout = LayOutWrappedCaption(lbl);
  p.setClipRect(box);
  cache.layout->draw(&p, QPointF(lbl.Left, lbl.Top));
  p.restore();
}

}  // namespace qtfront

#include "qt/form_painter.h"

#include <QTextOption>

namespace qtfront {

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
  p.fillRect(QRect(0, 0, form.ClientWidth, form.ClientHeight), QColor::fromRgb(form.BackColor));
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

void FormPainter::PaintLabel(QPainter& p, const ui::Label& lbl) {
  const QRect box(lbl.Left, lbl.Top, lbl.Width, lbl.Height);
  if (!lbl.Transparent) p.fillRect(box, QColor::fromRgb(lbl.BackColor));
  if (lbl.Caption().empty()) return;
  const QFont font = ToQFont(lbl.GetFont());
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
  CachedText& cache = texts_[&lbl];
  if (cache.revision != lbl.Revision() || cache.width != lbl.Width || cache.height != lbl.Height) {
    cache.revision = lbl.Revision();
    cache.width = lbl.Width;
    cache.height = lbl.Height;
    cache.layout = LayOutWrappedCaption(lbl);
  }
  p.setClipRect(box);
  cache.layout->draw(&p, QPointF(lbl.Left, lbl.Top));
  p.restore();
}

}  // namespace qtfront

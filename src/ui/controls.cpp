/*
 * Stores what pictures and labels show and refits auto-sized controls, with label text, font and
 * alignment set before AdjustBounds measures them.
 */
#include "ui/controls.h"

namespace ui {

void Image::SetPicture(Picture picture) {
  picture_ = std::move(picture);
  if (autoSize_ && !picture_.Empty()) {
    Width = picture_.Width();
    Height = picture_.Height();
  }
}

void Image::SetAutoSize(bool on) {
  autoSize_ = on;
  // Setting the same picture again applies its size at once when on is true.
  SetPicture(picture_);
}

void Label::SetCaption(std::u16string caption) {
  caption_ = std::move(caption);
  ++revision_;
  AdjustBounds();
}

void Label::SetFont(const ui::Font& font) {
  font_ = font;
  ++revision_;
  AdjustBounds();
}

void Label::SetFontColor(Color color) {
  if (font_.FontColor == color) return;
  font_.FontColor = color;
  ++revision_;
}

void Label::SetAutoSize(bool on) {
  autoSize_ = on;
  AdjustBounds();
}

void Label::SetAlignment(ui::Alignment alignment) {
  alignment_ = alignment;
  ++revision_;
  AdjustBounds();
}

void Label::SetWordWrap(bool on) {
  wordWrap_ = on;
  ++revision_;
  AdjustBounds();
}

void Label::AdjustBounds() {
  if (!autoSize_ || wordWrap_) return;
  Size extent = metrics_->TextExtent(font_, caption_);
  // Needs the old Width, so it comes before the assignment: Left 100 and Width 50 with new text 30
  // wide give Left 120, right edge still 150.
  if (alignment_ == ui::Alignment::RightJustify) Left += Width - extent.Width;
  Width = extent.Width;
  Height = extent.Height;
}

}  // namespace ui

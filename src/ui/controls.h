// Plain C++ stand-ins for the window toolkit's controls. They hold what the game sets and
// reads; the front end paints them and feeds them mouse events. Coordinates are client
// pixels of the owning window.
#pragma once

#include <functional>
#include <string>

#include "ui/geometry.h"
#include "ui/picture.h"

namespace ui {

enum class MouseButton { Left, Right, Middle };

class Control;
// Mouse coordinates handed to a handler are relative to the control that got the event.
using MouseDownHandler = std::function<void(Control* sender, MouseButton button, int x, int y)>;
using MouseMoveHandler = std::function<void(Control* sender, int x, int y)>;

class Control {
 public:
  enum class Kind { Image, Label };

  explicit Control(std::string name) : Name(std::move(name)) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual Kind GetKind() const = 0;
  bool Contains(int x, int y) const {
    return x >= Left && y >= Top && x < Left + Width && y < Top + Height;
  }
  void SetBounds(int left, int top, int width, int height) {
    Left = left; Top = top; Width = width; Height = height;
  }

  std::string Name;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = true;
  int Tag = 0;
  // A control without a handler swallows the event: it never reaches the window.
  MouseDownHandler OnMouseDown;
  MouseMoveHandler OnMouseMove;
  // A left press and release over the same control.
  std::function<void(Control* sender)> OnClick;
  // What a screen reader calls the control ("意味"); empty: it is not offered to one.
  std::u16string AccessibleName;
};

class Image final : public Control {
 public:
  using Control::Control;
  Kind GetKind() const override { return Kind::Image; }

  const Picture& GetPicture() const { return picture_; }
  // With AutoSize the control takes the picture's size and keeps its left and top.
  void SetPicture(Picture picture);
  void SetAutoSize(bool on);
  bool AutoSize() const { return autoSize_; }

  // Scale the picture to the control instead of drawing it at its own size.
  bool Stretch = false;
  // With Stretch: keep the picture's proportions, as large as fits, from the top left.
  bool Proportional = false;
  // Leave out every pixel of the picture's bottom-left pixel's colour.
  bool Transparent = false;

 private:
  Picture picture_;
  bool autoSize_ = false;
};

enum class Alignment { LeftJustify, RightJustify, Center };

struct Font {
  std::u16string Name;
  int Height = 12;  // pixel height of the characters
  Color FontColor = colors::WindowText;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// Measures text as the screen will draw it. The front end answers with the same resolved
// font its painter uses, so centring by measured width lines up on screen.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Width and height of one line of text, in pixels.
  virtual Size TextExtent(const Font& font, std::u16string_view text) = 0;
};

class Label final : public Control {
 public:
  Label(std::string name, TextMetrics& metrics) : Control(std::move(name)), metrics_(&metrics) {}
  Kind GetKind() const override { return Kind::Label; }

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string caption);
  const ui::Font& GetFont() const { return font_; }
  void SetFont(const ui::Font& font);
  void SetFontColor(Color color);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  ui::Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(ui::Alignment alignment);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  // Bumped whenever what the label draws changes; front ends key text caches on it.
  std::uint64_t Revision() const { return revision_; }

  // Opaque labels fill their box with BackColor before drawing the text.
  bool Transparent = true;
  Color BackColor = colors::Navy;

 private:
  // Resizes an auto-sized, unwrapped label to its text. A right-aligned one keeps its
  // right edge and grows to the left; the others keep their left edge.
  void AdjustBounds();

  TextMetrics* metrics_;
  std::u16string caption_;
  ui::Font font_;
  bool autoSize_ = false;
  ui::Alignment alignment_ = ui::Alignment::LeftJustify;
  bool wordWrap_ = false;
  std::uint64_t revision_ = 0;
};

}  // namespace ui

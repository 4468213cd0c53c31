/*
 * Presents the named labels of a painted FormView to Qt's accessibility as children of that view.
 * Qt calls Factory for a widget, which answers a FormView with a ViewInterface; that registers one
 * LabelInterface for each named label and finds them again by id. The label interfaces read the
 * model afresh at each query, so nothing is copied that could go stale. NotifyLabelChanged reports
 * a change by child index, which has to mean the same label here and in the caller.
 */
#include "qt/accessible_labels.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <vector>

#include "qt/game_window.h"
#include "ui/form.h"

namespace qtfront {

namespace {

// The order of the form's controls fixes each label's child index. FormView::RefreshChanged counts
// with the same two conditions, hidden labels included, so a change to this filter must be made
// there too.
std::vector<const ui::Label*> NamedLabels(const ui::Form& form) {
  std::vector<const ui::Label*> out;
  for (const ui::Control* c : form.Controls()) {
    if (c->GetKind() == ui::Control::Kind::Label && !c->AccessibleName.empty()) {
      out.push_back(static_cast<const ui::Label*>(c));
    }
  }
  return out;
}

// One named label: its name is the model's, its description the caption as shown (line
// breaks as spaces), read as static text. It has no object of its own; the view answers for it.
class LabelInterface final : public QAccessibleInterface {
 public:
  LabelInterface(QAccessibleInterface* view, FormView* widget, const ui::Label* label)
      : view_(view), widget_(widget), label_(label) {}
  bool isValid() const override { return widget_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_->window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return view_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name: return QString::fromStdU16String(label_->AccessibleName);
      case QAccessible::Value:
      case QAccessible::Description: return Caption();
      default: return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    // Label positions are relative to the view, while accessibility works in screen coordinates.
    const QPoint origin = widget_->mapToGlobal(QPoint(label_->Left, label_->Top));
    return {origin, QSize(label_->Width, label_->Height)};
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    s.invisible = !label_->Visible;
    return s;
  }

 private:
  // A hidden label holds what the player has not been shown yet (the meaning before a
  // verdict): it reads as empty.
  QString Caption() const {
    if (!label_->Visible) return {};
    QString caption = QString::fromStdU16String(label_->Caption());
    caption.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return caption;
  }
  QAccessibleInterface* view_;
  FormView* widget_;
  const ui::Label* label_;
};

class ViewInterface final : public QAccessibleWidget {
 public:
  explicit ViewInterface(FormView* view) : QAccessibleWidget(view, QAccessible::Client), view_(view) {
    for (const ui::Label* label : NamedLabels(view->Form())) {
      // Registering hands the interface over to Qt, so only its id is kept. The list is made once:
      // a label named later does not become a child.
      children_.push_back(QAccessible::registerAccessibleInterface(new LabelInterface(this, view, label)));
    }
  }
  ~ViewInterface() override {
    // Deleting by id also destroys the label interfaces, which hold a pointer to this view
    // interface.
    for (QAccessible::Id id : children_) QAccessible::deleteAccessibleInterface(id);
  }
  int childCount() const override { return static_cast<int>(children_.size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return QAccessible::accessibleInterface(children_[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // x and y are screen coordinates, like the rectangles; where labels overlap, the first in
    // child order answers.
    for (int i = 0; i < childCount(); ++i) {
      if (child(i)->rect().contains(x, y)) return child(i);
    }
    return nullptr;
  }

 private:
  FormView* view_;
  std::vector<QAccessible::Id> children_;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  // The view has no meta-object of its own: Qt asks by its base class's name.
  if (className != QLatin1String("QWidget") || object == nullptr) return nullptr;
  // Plain QWidgets pass the name test as well, so the cast picks out the views; for the rest, null
  // leaves the answer to Qt.
  if (auto* view = dynamic_cast<FormView*>(object)) return new ViewInterface(view);
  return nullptr;
}

}  // namespace

void InstallAccessibleLabels() { QAccessible::installFactory(Factory); }

void NotifyLabelChanged(FormView* view, int index) {
  // Spares the work while no assistive technology is listening.
  if (!QAccessible::isActive()) return;
  QAccessibleEvent name(view, QAccessible::NameChanged);
  // The labels are no QObjects, so the event is sent for the view and the index points to the
  // label.
  name.setChild(index);
  QAccessible::updateAccessibility(&name);
  QAccessibleEvent value(view, QAccessible::DescriptionChanged);
  value.setChild(index);
  QAccessible::updateAccessibility(&value);
}

}  // namespace qtfront

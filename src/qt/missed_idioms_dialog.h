// The window of the missed idioms: a modal dialog of fixed size over the main window, in
// the game's colours and Japanese face. Above the list, how many idioms it holds and the
// file they are kept in; each entry shows its idiom large, its reading, where it stands
// in review, and its meaning; the list scrolls, and three buttons below it act, each
// saying what it does.
// Return presses the focused button (閉じる from the list), Delete in the list acts as
// 覚えた on the chosen idiom, each asking first as the model does, and Esc closes.
// The list is a view over the model's entries: a notebook of thousands opens at once, each
// entry measured without laying its texts out where that is safe, and drawn only when seen.
#pragma once

#include <QDialog>

namespace study {
class MissedIdiomsWindow;
}

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

namespace qtfront {

class NotebookRows;

class MissedIdiomsDialog final : public QDialog {
 public:
  MissedIdiomsDialog(study::MissedIdiomsWindow& window, QWidget* parent);

  // Its size on a screen whose free area is `available`, over a game window `gameHeight`
  // tall: the size it wants, or less so that it fits the screen with a margin and the
  // game window's height; never below what keeps its buttons usable.
  static QSize FittedSize(const QRect& available, int gameHeight);

  // Each row's text (Qt::DisplayRole) is what a screen reader says of its entry.
  QListView* List() const { return list_; }
  QPushButton* RememberedButton() const { return remembered_; }
  QPushButton* ClearButton() const { return clear_; }
  QPushButton* CloseButton() const { return close_; }
  QLabel* CountLabel() const { return count_; }
  QLabel* EmptyLabel() const { return empty_; }
  QLabel* FileLabel() const { return file_; }

 private:
  // Shows the model's entries again, the selection kept at the same row where it can be.
  void Refill(int row);
  void UpdateButtons();
  // The row of the current entry; -1 with none.
  int CurrentRow() const;

  study::MissedIdiomsWindow& window_;
  QStackedWidget* pages_;
  QListView* list_;
  NotebookRows* rows_;
  QLabel* count_;
  QLabel* empty_;
  QLabel* file_;
  QPushButton* remembered_;
  QPushButton* clear_;
  QPushButton* close_;
};

}  // namespace qtfront

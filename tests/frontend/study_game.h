// The main window with its study windows attached, its study files in a folder of its
// own (and the player's data folder there too, whatever start-up makes of it), and the
// helpers the study windows' tests share: the files as a game leaves them, and a look at
// a modal window once it is open.
#pragma once

#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/form1.h"
#include "qt/game_window.h"
#include "qt/qt_platform.h"
#include "qt/study_windows.h"
#include "study/calendar.h"
#include "study/stored_values.h"
#include "ui/file_io.h"

namespace frontend_testing {

struct StudyGame {
  QTemporaryDir folder;
  QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  qtfront::QtPlatform platform;
  TForm1 form{platform};
  qtfront::GameWindow window{form};

  StudyGame() {
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    platform.Attach(&window, window.Area(), [this] { window.Sync(true); });
    qtfront::AttachStudyWindows(form, window);
    form.FormCreate();
    form.Study.SetPaths({NotebookPath(), RecordPath(), DayLogPath(), {}, {}});
    window.Sync();
  }
  ~StudyGame() {
    if (dataHome.isNull()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", dataHome);
    }
  }
  std::string File(const char* name) const { return folder.filePath(QString::fromUtf8(name)).toStdString(); }
  std::string NotebookPath() const { return File("まちがえた熟語.txt"); }
  std::string RecordPath() const { return File("学習記録.tsv"); }
  std::string DayLogPath() const { return File("日ごとの記録.tsv"); }
  // The day `fromToday` days after the player's today (before it when negative), as the
  // study files write it.
  std::string DayText(int fromToday) { return study::FormatDay(platform.Today() + std::chrono::days{fromToday}); }
  // The progress record and the day log as a game leaves them: the line of column names,
  // then the rows, tab-separated.
  bool WriteRecord(const std::vector<std::string>& rows) const { return WriteTable(RecordPath(), study::kRecordHeader, rows); }
  bool WriteDayLog(const std::vector<std::string>& rows) const { return WriteTable(DayLogPath(), study::kDayLogHeader, rows); }
  static bool WriteTable(const std::string& path, std::string_view header, const std::vector<std::string>& rows) {
    std::string text(header);
    text += '\n';
    for (const std::string& row : rows) text += row + '\n';
    return ui::WriteFileAtomically(path, text, nullptr);
  }
  QList<QAction*> GameMenu() const { return window.menuBar()->actions().at(0)->menu()->actions(); }
};

// The notebook window's list row by row, as the player and a screen reader meet it: a
// row's text is what a screen reader says of its entry; the current row is the one the
// keys act on, chosen (selected) as a click chooses it.
inline int Rows(const QListView* list) { return list->model()->rowCount(); }
inline QModelIndex Row(const QListView* list, int row) { return list->model()->index(row, 0); }
inline QString RowText(const QListView* list, int row) { return Row(list, row).data().toString(); }
inline QRect RowRect(const QListView* list, int row) { return list->visualRect(Row(list, row)); }
inline int CurrentRow(const QListView* list) {
  return list->currentIndex().isValid() ? list->currentIndex().row() : -1;
}
inline void ChooseRow(QListView* list, int row) {
  list->selectionModel()->setCurrentIndex(Row(list, row), QItemSelectionModel::ClearAndSelect);
}

// Runs `act` on the modal window of the given type once it is open.
template <typename Window>
void WhenOpen(std::function<void(Window&)> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
    if (auto* w = dynamic_cast<Window*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      act(*w);
    }
  });
  poll->start(10);
}

}  // namespace frontend_testing

// The floor under the game's own window: what Qt and the sound server's client library
// cost for the same furniture, with nothing of the game. A main window with the game's
// menu bar (the same captions, in the desktop's face) over a label in the game's face,
// 763 x 505 like the game area. With --resume it first asks the resume question in a
// box titled "確認" once the window shows, and after that box a click on the window
// plays a short tone through libpulse on a thread of its own, as the game plays its
// first sound. Compared with bare_window.cpp in bench/startup.sh.
// Usage: furnished_qt_window [--resume]
#include <dlfcn.h>
#include <pulse/simple.h>

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Half a second of a 440 Hz tone, 16-bit stereo at 44.1 kHz, played to its end. The
// client library is loaded at the first tone, as the game loads its sound module at its
// first sound: before that, neither process maps any of it.
void PlayTone() {
  using New = pa_simple* (*)(const char*, const char*, pa_stream_direction_t, const char*, const char*,
                             const pa_sample_spec*, const pa_channel_map*, const pa_buffer_attr*, int*);
  using Write = int (*)(pa_simple*, const void*, size_t, int*);
  using Drain = int (*)(pa_simple*, int*);
  using Free = void (*)(pa_simple*);
  void* library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return;
  auto simpleNew = reinterpret_cast<New>(dlsym(library, "pa_simple_new"));
  auto simpleWrite = reinterpret_cast<Write>(dlsym(library, "pa_simple_write"));
  auto simpleDrain = reinterpret_cast<Drain>(dlsym(library, "pa_simple_drain"));
  auto simpleFree = reinterpret_cast<Free>(dlsym(library, "pa_simple_free"));
  if (!simpleNew || !simpleWrite || !simpleDrain || !simpleFree) return;
  constexpr int kRate = 44100;
  const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 2};
  pa_simple* out = simpleNew(nullptr, "furnished_qt_window", PA_STREAM_PLAYBACK, nullptr, "tone", &format, nullptr,
                             nullptr, nullptr);
  if (out == nullptr) return;
  std::vector<std::int16_t> samples(kRate);
  for (int i = 0; i < kRate / 2; ++i) {
    samples[2 * i] = samples[2 * i + 1] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / kRate));
  }
  simpleWrite(out, samples.data(), samples.size() * sizeof(std::int16_t), nullptr);
  simpleDrain(out, nullptr);
  simpleFree(out);
}

class Area : public QLabel {
 public:
  using QLabel::QLabel;
  bool playOnClick = false;

 protected:
  void mousePressEvent(QMouseEvent*) override {
    if (playOnClick) std::thread(PlayTone).detach();
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool resume = argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--resume");
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("熟語落下"));
  QMenu* game = window.menuBar()->addMenu(QStringLiteral("ゲーム(&G)"));
  for (const char16_t* item : {u"やさしい(&E)", u"むずかしい(&D)", u"", u"保存(&S)", u"ヒントの表示(&H)",
                               u"まちがえた熟語(&M)", u"", u"終了(&E)"}) {
    if (*item == u'\0') {
      game->addSeparator();
    } else {
      game->addAction(QString::fromUtf16(item));
    }
  }
  window.menuBar()->addAction(QStringLiteral("問題の追加(&A)"));
  QMenu* help = window.menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  help->addAction(QStringLiteral("ヘルプ(&H)"));
  help->addSeparator();
  help->addAction(QStringLiteral("バージョン情報(&V)"));

  auto* area = new Area(QStringLiteral("熟語落下"));
  QFont font;
  font.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")});
  font.setPixelSize(33);
  area->setFont(font);
  area->setFixedSize(763, 505);
  window.setCentralWidget(area);
  window.show();
  if (resume) {
    QTimer::singleShot(0, &window, [&window, area] {
      QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("前回の続きからゲームを始めますか？"),
                      QMessageBox::NoButton, &window);
      box.setDefaultButton(box.addButton(QStringLiteral("はい"), QMessageBox::YesRole));
      box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
      box.exec();
      area->playOnClick = true;
    });
  }
  return QApplication::exec();
}

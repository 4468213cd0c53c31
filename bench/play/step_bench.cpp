// CPU of one play step plus the repaint it causes, in process: the real window's game
// area rendered offscreen after every frame of a falling block.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "app/form1.h"
#include "bank/added_questions.h"
#include "qt/game_window.h"
#include "qt/qt_platform.h"

namespace {

// The real window on the offscreen platform, started as the program starts it, and an
// image of the game area's size to render into.
struct LiveWindow {
  qtfront::QtPlatform platform;
  TForm1 form{platform};
  qtfront::GameWindow window{form};
  QImage target{form.ClientWidth, form.ClientHeight, QImage::Format_ARGB32_Premultiplied};

  LiveWindow() {
    platform.Attach(&window, window.Area(), [this] { window.Sync(true); });
    form.FormCreate();
    form.FormShow();
  }
};

void BM_PlayStepAndRepaint(benchmark::State& state) {
  LiveWindow live;
  TForm1& form = live.form;
  qtfront::GameWindow& window = live.window;
  QImage& target = live.target;
  auto newQuestion = [&] {
    form.MouseDown(ui::MouseButton::Left, 400, 250);
    form.MouseMove(400, 250);
  };
  newQuestion();
  for (auto _ : state) {
    if (!form.Timer1.Enabled()) {
      state.PauseTiming();
      newQuestion();
      state.ResumeTiming();
    }
    form.Timer1.Tick();
    window.Sync();
    window.Area()->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_PlayStepAndRepaint)->Unit(benchmark::kMicrosecond);

// A repaint with the longest meaning and reading an added question keeps (2047 UTF-8
// bytes each: 682 kana), both shown, as after the answer.
void BM_RepaintLongestAddedTexts(benchmark::State& state) {
  LiveWindow live;
  TForm1& form = live.form;
  qtfront::GameWindow& window = live.window;
  QImage& target = live.target;
  const std::u16string longest(bank::kTextMaxUtf8Bytes / 3, u'あ');
  form.LblImi.SetCaption(longest);
  form.LblYomi.SetCaption(longest);
  form.LblImi.Visible = true;
  form.LblYomi.Visible = true;
  for (auto _ : state) {
    window.Sync(true);
    window.Area()->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_RepaintLongestAddedTexts)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The game played here notes its misses like any game; they go to a folder of the
  // benchmark's own, never to the data folder of whoever runs it.
  QTemporaryDir share;
  qputenv("XDG_DATA_HOME", share.path().toUtf8());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

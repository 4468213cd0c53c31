// CPU of one play step plus the repaint it causes, in process: the real window's game
// area rendered offscreen after every frame of a falling block.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "app/form1.h"
#include "qt/game_window.h"
#include "qt/qt_platform.h"

namespace {

void BM_PlayStepAndRepaint(benchmark::State& state) {
  qtfront::QtPlatform platform;
  TForm1 form(platform);
  qtfront::GameWindow window(form);
  platform.Attach(&window, window.Area(), [&window] { window.Sync(true); });
  form.FormCreate();
  form.FormShow();
  QImage target(form.ClientWidth, form.ClientHeight, QImage::Format_ARGB32_Premultiplied);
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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

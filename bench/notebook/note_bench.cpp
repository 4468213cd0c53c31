// What noting a miss costs at its verdict: the frame of a verdict with its repaint, with
// the note and without (the note is written beside the game's thread, so the frame pays
// only for starting it); the whole note until it is on the disk (read the notebook, put
// the idiom on top, write it atomically) and its parts, for notebooks of 10, 150 and 1000
// entries. The files go
// to a folder on the disk the program runs from (the build folder), not to a memory file
// system, so the flush to the disk is in the figures.
// Usage: notebook_bench [FOLDER] [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <string>

#include "app/form1.h"
#include "study/notebook.h"
#include "bank/added_questions.h"
#include "qt/game_window.h"
#include "qt/qt_platform.h"
#include "ui/file_io.h"

namespace {

std::filesystem::path g_folder;

study::MissedIdiom Entry(int k) {
  std::u16string idiom = u"一石二鳥";
  idiom[0] = static_cast<char16_t>(0x4E00 + k);  // a different idiom for each k
  return {idiom, u"一つの行為で二つの利益を得ること", u"いっせきにちょう"};
}

// A notebook file of n entries; the path.
std::string Prepare(int n) {
  const std::string path = (g_folder / "まちがえた熟語.txt").string();
  study::MissedIdiomList list;
  for (int k = n; k > 0; --k) study::NoteMiss(list, Entry(k));
  std::string error;
  if (!ui::WriteFileAtomically(path, study::MissedIdiomsText(list), &error)) throw std::runtime_error(error);
  return path;
}

// The frame in which a block comes down beside the board, and its repaint, in the real
// window rendered offscreen: 0 without a note (the notebook's folder is missing, so the
// write fails at once), 1 with the note written into a notebook of 150 entries.
void VerdictFrame(benchmark::State& state) {
  qtfront::QtPlatform platform;
  TForm1 form{platform};
  qtfront::GameWindow window{form};
  QImage target{form.ClientWidth, form.ClientHeight, QImage::Format_ARGB32_Premultiplied};
  platform.Attach(&window, window.Area(), [&window] { window.Sync(true); });
  form.FormCreate();
  form.FormShow();
  while (form.TitleMode) form.Timer1.Tick();
  const std::string notebook = state.range(0) ? Prepare(150) : (g_folder / "missing" / "まちがえた熟語.txt").string();
  form.Study.SetPaths({notebook, notebook + ".record.tsv", notebook + ".days.tsv", {}});
  for (auto _ : state) {
    state.PauseTiming();
    // Verdicts come seconds apart in play: the last note is on the disk by the next one.
    form.Study.Settle();
    form.MouseDown(ui::MouseButton::Left, 400, 250);
    for (int i = 0; i < 4; ++i) {
      if (form.Tofu[i].Slot != -1) continue;
      // At board level, well left of the board and of every resting block.
      form.TofuImg[i]->Left = form.ImgIta.Left - 60;
      form.TofuImg[i]->Top = form.ImgIta.Top - 5;
    }
    window.Sync();
    window.Area()->render(&target);
    state.ResumeTiming();
    form.Timer1.Tick();
    window.Sync();
    window.Area()->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
  if (form.Timer1.Enabled()) state.SkipWithError("no verdict in the frame");
}
BENCHMARK(VerdictFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void NoteAtVerdict(benchmark::State& state) {
  study::Study study;
  const std::string path = Prepare(static_cast<int>(state.range(0)));
  study.SetPaths({path, path + ".record.tsv", path + ".days.tsv", {}});
  const study::Day today = std::chrono::year{2026} / 12 / 17;
  int k = 0;
  for (auto _ : state) {
    // Alternating two idioms keeps the size of the notebook as it was.
    const study::MissedIdiom miss = Entry(100000 + (k++ % 2));
    study.Judged({miss.Jukugo, miss.Imi, miss.Yomi, study::Answer::Wrong}, today);
    study.Settle();
  }
  if (!study.TakeTroubles().empty()) state.SkipWithError("a note was not written");
}
BENCHMARK(NoteAtVerdict)->Arg(10)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadNotebook(benchmark::State& state) {
  const std::string path = Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bank::ReadAddedQuestionsFile(path));
}
BENCHMARK(ReadNotebook)->Arg(10)->Arg(150)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void WriteNotebookAtomically(benchmark::State& state) {
  const std::string path = Prepare(static_cast<int>(state.range(0)));
  study::MissedIdiomList list;
  for (int k = static_cast<int>(state.range(0)); k > 0; --k) study::NoteMiss(list, Entry(k));
  const std::string text = study::MissedIdiomsText(list);
  for (auto _ : state) ui::WriteFileAtomically(path, text, nullptr);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(WriteNotebookAtomically)->Arg(10)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  g_folder = argc > 1 && argv[1][0] != '-' ? std::filesystem::path(argv[1]) : std::filesystem::current_path();
  g_folder /= "notebook-bench";
  std::filesystem::create_directories(g_folder);
  // Whatever start-up chooses for the player's files, it is chosen in here.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((g_folder / "share").string()));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(g_folder);
}

// What noting a miss costs at its verdict: the whole note (read the notebook, put the
// idiom on top, write it atomically), and its parts, for notebooks of 10, 150 and 1000
// entries. The files go to a folder on the disk the program runs from (the build
// folder), not to a memory file system, so the flush to the disk is in the figures.
// Usage: notebook_bench [FOLDER] [benchmark flags]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/missed_idioms_notebook.h"
#include "bank/added_questions.h"
#include "ui/file_io.h"

namespace {

std::filesystem::path g_folder;

bank::MissedIdiom Entry(int k) {
  std::u16string idiom = u"一石二鳥";
  idiom[0] = static_cast<char16_t>(0x4E00 + k);  // a different idiom for each k
  return {idiom, u"一つの行為で二つの利益を得ること", u"いっせきにちょう"};
}

// A notebook file of n entries; the path.
std::string Prepare(int n) {
  const std::string path = (g_folder / "まちがえた熟語.txt").string();
  bank::MissedIdiomList list;
  for (int k = n; k > 0; --k) bank::NoteMiss(list, Entry(k));
  std::string error;
  if (!ui::WriteFileAtomically(path, bank::MissedIdiomsText(list), &error)) throw std::runtime_error(error);
  return path;
}

void NoteAtVerdict(benchmark::State& state) {
  app::MissedIdiomsNotebook notebook;
  notebook.SetPath(Prepare(static_cast<int>(state.range(0))));
  int k = 0;
  for (auto _ : state) {
    // Alternating two idioms keeps the size of the notebook as it was.
    notebook.Note(Entry(100000 + (k++ % 2)));
  }
  if (!notebook.TakeTroubles().empty()) state.SkipWithError("a note was not written");
}
BENCHMARK(NoteAtVerdict)->Arg(10)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadNotebook(benchmark::State& state) {
  const std::string path = Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bank::ReadAddedQuestionsFile(path));
}
BENCHMARK(ReadNotebook)->Arg(10)->Arg(150)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void WriteNotebookAtomically(benchmark::State& state) {
  const std::string path = Prepare(static_cast<int>(state.range(0)));
  bank::MissedIdiomList list;
  for (int k = static_cast<int>(state.range(0)); k > 0; --k) bank::NoteMiss(list, Entry(k));
  const std::string text = bank::MissedIdiomsText(list);
  for (auto _ : state) ui::WriteFileAtomically(path, text, nullptr);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(WriteNotebookAtomically)->Arg(10)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  g_folder = argc > 1 && argv[1][0] != '-' ? std::filesystem::path(argv[1]) : std::filesystem::current_path();
  g_folder /= "notebook-bench";
  std::filesystem::create_directories(g_folder);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(g_folder);
}

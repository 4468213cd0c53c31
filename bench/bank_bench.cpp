// In-process figures of the question bank: parsing a large added-questions file in CP932
// and in UTF-8 (it should grow linearly with its size), reading one from the disk, and
// filling the built-in table at start-up.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "app/form1.h"
#include "bank/added_questions.h"
#include "ui/fake_platform.h"
#include "ui/utf8.h"

namespace {

// About 50 bytes a group, as a player's file of CP932 idioms would have.
std::string AddedQuestionsFile(int groups) {
  std::string text;
  for (int i = 0; i < 15; ++i) text += "header line\r\n";
  const std::string idiom = "\x88\xea\x90\xce\x93\xf1\x92\xb9";                      // 一石二鳥
  const std::string meaning = "\x88\xea\x82\xc2\x82\xcc\x8d\x73\x88\xd7\x82\xc5\x93\xf1";  // 一つの行為で二
  const std::string reading = "\x82\xa2\x82\xc1\x82\xb9\x82\xab\x82\xc9\x82\xbf\x82\xe5\x82\xa4";
  text.reserve(static_cast<std::size_t>(groups) * 48 + 256);
  for (int g = 0; g < groups; ++g) text += idiom + "\r\n" + meaning + "\r\n" + reading + "\r\n";
  return text;
}

// The same groups in UTF-8 with LF breaks, as a Linux editor saves them (about 60 bytes
// a group).
std::string AddedQuestionsFileUtf8(int groups) {
  std::string text;
  for (int i = 0; i < 15; ++i) text += "header line\n";
  const std::string group = ui::Utf16ToUtf8(u"一石二鳥\n一つの行為で二\nいっせきにちょう\n");
  text.reserve(static_cast<std::size_t>(groups) * group.size() + 256);
  for (int g = 0; g < groups; ++g) text += group;
  return text;
}

void BM_ParseAddedQuestionsUtf8(benchmark::State& state) {
  const std::string text = AddedQuestionsFileUtf8(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto q = bank::ParseAddedQuestions(text);
    benchmark::DoNotOptimize(q.Jukugo.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ParseAddedQuestionsUtf8)->Arg(20'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// Start-up's path: the file read piece by piece (from the page cache) and decoded.
void BM_ReadAddedQuestionsFile(benchmark::State& state) {
  const std::string text = AddedQuestionsFileUtf8(static_cast<int>(state.range(0)));
  char name[] = "/tmp/jukugo-bank-bench-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    state.SkipWithError("cannot write the file");
    return;
  }
  close(fd);
  for (auto _ : state) {
    auto q = bank::ReadAddedQuestionsFile(name);
    benchmark::DoNotOptimize(q->Jukugo.size());
  }
  unlink(name);
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ReadAddedQuestionsFile)->Arg(170'000)->Unit(benchmark::kMillisecond);

void BM_ParseAddedQuestions(benchmark::State& state) {
  const std::string text = AddedQuestionsFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto q = bank::ParseAddedQuestions(text);
    benchmark::DoNotOptimize(q.Jukugo.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ParseAddedQuestions)->Arg(20'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

void BM_FillJukugo(benchmark::State& state) {
  ui::FakePlatform fake;
  TForm1 form(fake);
  for (auto _ : state) {
    form.FillJukugo();
    benchmark::DoNotOptimize(form.Jukugo.data());
  }
}
BENCHMARK(BM_FillJukugo)->Unit(benchmark::kMicrosecond);

// What a fresh page of memory costs on this machine: the price a first, cold load of a
// big file pays on top of the parse for the strings it keeps.
void BM_FreshPages(benchmark::State& state) {
  const std::size_t bytes = 16u << 20;
  for (auto _ : state) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    auto* c = static_cast<volatile char*>(p);
    for (std::size_t i = 0; i < bytes; i += 4096) c[i] = 1;
    munmap(p, bytes);
  }
  state.counters["us_per_page"] = benchmark::Counter(static_cast<double>(state.iterations()) * (bytes / 4096),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FreshPages)->Unit(benchmark::kMillisecond);

}  // namespace

// Keeps freed memory in the process between iterations, so that the figures show the
// work of parsing rather than the kernel handing out fresh pages each time (which costs
// some 14 us a page in the sandboxes we measure on, against well under 1 us on a desktop).
// BM_FreshPages gives that price.
int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

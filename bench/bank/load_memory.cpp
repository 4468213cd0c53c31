// Memory of loading a large added-questions file, as start-up loads it: the file is
// written first (in pieces, never held whole), then read by the loader, and the process's
// peak resident memory is compared with what it held before the load.
//   load_memory write PATH MEGABYTES utf8|cp932   writes a file of valid groups
//   load_memory load PATH                         loads it; prints one line of figures
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "bank/added_questions.h"
#include "ui/cp932.h"
#include "ui/utf8.h"

namespace {

long CurrentRssKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int Write(const char* path, long megabytes, bool utf8) {
  auto encode = [&](std::u16string_view text) { return utf8 ? ui::Utf16ToUtf8(text) : ui::Utf16ToCp932(text); };
  const std::string eol = utf8 ? "\n" : "\r\n";
  std::string group = encode(u"一石二鳥") + eol + encode(u"一つの行為で二つの利益を得ること") + eol +
                      encode(u"いっせきにちょう") + eol;
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 15; ++i) out << encode(u"説明の行") << eol;
  const long long target = megabytes * 1000000LL;
  std::string block;
  while (block.size() < (1u << 20)) block += group;
  long long written = 0;
  while (written + static_cast<long long>(block.size()) <= target) {
    out << block;
    written += static_cast<long long>(block.size());
  }
  while (written + static_cast<long long>(group.size()) <= target) {
    out << group;
    written += static_cast<long long>(group.size());
  }
  return out ? 0 : 1;
}

int Load(const char* path) {
  const long before = CurrentRssKiB();
  const auto start = std::chrono::steady_clock::now();
  auto q = bank::ReadAddedQuestionsFile(path);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!q) return 1;
  std::printf("groups %zu before_kib %ld after_kib %ld peak_kib %ld ms %.1f\n", q->Jukugo.size(), before,
              CurrentRssKiB(), PeakRssKiB(), ms);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "write") == 0) {
    return Write(argv[2], std::stol(argv[3]), std::strcmp(argv[4], "utf8") == 0);
  }
  if (argc == 3 && std::strcmp(argv[1], "load") == 0) return Load(argv[2]);
  std::cerr << "usage: load_memory write PATH MEGABYTES utf8|cp932 | load PATH\n";
  return 2;
}

// The long soak: 10,000 questions (or as many as asked) of random play on the scripted
// platform, the invariants checked after every event; prints one line of figures.
// Usage: soak_bench [QUESTIONS] [SEED]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/soak.h"

int main(int argc, char** argv) {
  const long questions = argc > 1 ? std::atol(argv[1]) : 10000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
  testing_support::Soak soak(seed);
  const auto start = std::chrono::steady_clock::now();
  const testing_support::SoakReport r = soak.Run(questions);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("questions=%ld events=%ld restarts=%ld saves=%ld seconds=%.1f rss_kb_tenth=%ld rss_kb_end=%ld broken=%s\n",
              r.questions, r.events, r.restarts, r.saves, seconds, r.residentKbAtTenth, r.residentKbAtEnd,
              r.broken.empty() ? "none" : r.broken.c_str());
  return r.broken.empty() ? 0 : 1;
}

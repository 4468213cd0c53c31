// Fuzz target: the progress record's reader on any bytes, and its writer's promise that a
// file it wrote reads back as the same rows and lines, and writes out as the same bytes,
// after any verdict on any idiom it holds. (A file that is not text to its end is never
// written: the game leaves it as it is.)
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "study/progress_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  study::ProgressTable table = study::ProgressTable::Parse(bytes);
  if (!table.Whole()) return 0;
  // The first writing may mend what the player's file held (a bad byte, a lone half of a
  // pair, another encoding); from then on what is written reads back as written.
  table = study::ProgressTable::Parse(table.Text());
  const std::vector<study::Progress> rows = table.Entries();
  if (!rows.empty()) {
    // A verdict on the first idiom, as the game gives one.
    study::Judge(*table.Find(rows.front().Jukugo), study::Answer::Wrong, std::chrono::year{2026} / 12 / 17);
  }
  const std::string written = table.Text();
  const study::ProgressTable back = study::ProgressTable::Parse(written);
  if (back.Entries() != table.Entries() || back.Text() != written) std::abort();
  if (back.Kept().size() != table.Kept().size()) std::abort();
  return 0;
}

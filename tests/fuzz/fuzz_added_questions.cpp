// Fuzz target: the added-questions loader on any bytes. Every accepted idiom is four
// UTF-16 units and the three arrays stay parallel.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bank/added_questions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto q = bank::ParseAddedQuestions(std::string_view(reinterpret_cast<const char*>(data), size));
  if (q.Jukugo.size() != q.Imi.size() || q.Jukugo.size() != q.Yomi.size()) std::abort();
  for (const auto& j : q.Jukugo) {
    if (j.size() != 4) std::abort();
  }
  return 0;
}

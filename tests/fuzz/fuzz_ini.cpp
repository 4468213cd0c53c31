// Fuzz target: the INI reader on any text, and the writer's promise that a key written
// into that text reads back as written, in either encoding of the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* key : {"Jukugo", "Imi", "Yomi"}) {
    if (auto v = ui::IniReadValue(text, "TuikaMondai", key); v && v->size() > ui::kIniValueMaxBytes) std::abort();
  }
  // Section names with brackets or line breaks are not ours; the game writes its own.
  const std::string written = ui::IniWriteValue(text, "TuikaMondai", "Yomi", "\x82\xa2\x82\xb5");
  auto back = ui::IniReadValue(written, "TuikaMondai", "Yomi");
  if (!back || *back != "\x82\xa2\x82\xb5") std::abort();
  // A value with blanks and quotes at its ends, and one that CP932 cannot hold, come back
  // exactly from whatever file they are written into.
  for (const std::u16string value : {u" \"\u77f3\u4e8c\u9ce5' ", u"\u9dd7\U00020BB7\t"}) {
    const std::string file = ui::IniWriteStrings(text, "TuikaMondai", {{"Imi", value}});
    auto read = ui::IniReadString(file, "TuikaMondai", "Imi");
    if (!read || *read != value) std::abort();
  }
  return 0;
}

// Fuzz target: the INI reader on any bytes, and the writer's promise that a key written
// into that text reads back as written, whatever the file's encoding was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ui::IniText ini = ui::IniText::FromBytes(bytes);
  for (const char* key : {"Jukugo", "Imi", "Yomi"}) {
    // Every unit of a value takes at least one byte of the file.
    if (auto v = ini.Read("TuikaMondai", key); v && v->size() > ui::kIniValueMaxBytes) std::abort();
  }
  // A value with blanks and quotes at its ends, one that CP932 cannot hold, and one whose
  // CP932 bytes would read as UTF-8, come back exactly from whatever file they are
  // written into; and a file read back from what was written holds the same text.
  for (const std::u16string value : {u" \"\u77f3\u4e8c\u9ce5' ", u"\u9dd7\U00020BB7\t", u"\u95c3\u9b41"}) {
    ui::IniText edited = ini;
    edited.Write("TuikaMondai", "Imi", value);
    const std::string file = edited.ToBytes();
    const ui::IniText back = ui::IniText::FromBytes(file);
    if (back.Read("TuikaMondai", "Imi") != value || back.Text() != edited.Text()) std::abort();
  }
  return 0;
}

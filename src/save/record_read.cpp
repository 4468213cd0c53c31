// The start-up read of the record file: the save image and the two best scores.
#include <iostream>

#include "app/data_files.h"
#include "app/form1.h"
#include "ui/file_io.h"

void TForm1::ReadRecordFile() {
  const std::string path = UserFilePath(app::files::Record);
  std::optional<std::string> bytes;
  if (HasUserFolder() && ui::FileExists(path)) {
    bytes = ui::ReadFileHead(path, save::kSaveRecSize);
    // A file that is there but cannot be read counts as no file at all for this game,
    // but is never written over: see ReplaceRecordFile.
    if (!bytes) {
      std::cerr << "jukugo-rakka: cannot read " << path << "; starting without it\n";
      RecordUnreadable = true;
    }
  }
  if (bytes) {
    const std::span image(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    SaveRec = save::UnpackSaveRec(image);
    RecordStampAtStart = save::StampsOf(image);
    HighScore[0] = SaveRec.HighScore[0];
    HighScore[1] = SaveRec.HighScore[1];
  } else {
    HighScore[0] = 1200;
    HighScore[1] = 1200;
    Score[5] = 1;
  }
}

// Sounds are found whatever bytes name their folder: Qt only takes UTF-8 file names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSoundEffect>
#include <filesystem>

#include "qt/qt_platform.h"
#include "support/program_folder.h"

namespace {

// Waits for the effect to finish loading its source; its status then.
QSoundEffect::Status Loaded(QSoundEffect& effect) {
  QDeadlineTimer patience(10000);
  while (effect.status() == QSoundEffect::Loading || effect.status() == QSoundEffect::Null) {
    if (patience.hasExpired()) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return effect.status();
}

TEST(SoundSource, ASoundInAFolderWhoseNameIsNotUtf8StillLoads) {
  testing_support::ProgramFolder folder;
  const std::filesystem::path cp932Named = folder.Path() / "\x8c\xea\x97\x8e\x89\xba";  // 語落下 in CP932
  std::filesystem::create_directory(cp932Named);
  std::filesystem::copy_file(std::filesystem::path(JUKUGO_SOURCE_DIR) / "data" / "seikai.wav", cp932Named / "seikai.wav");
  const std::string path = (cp932Named / "seikai.wav").string();

  qtfront::HeldFile held;
  const QUrl url = qtfront::LocalFileUrl(path, held);
  ASSERT_TRUE(url.isLocalFile());
  QSoundEffect effect;
  effect.setSource(url);
  EXPECT_EQ(Loaded(effect), QSoundEffect::Ready) << url.toString().toStdString();
}

TEST(SoundSource, AUtf8PathIsNamedAsItIsAndAMissingFileByNothing) {
  qtfront::HeldFile held;
  const std::string plain = std::string(JUKUGO_SOURCE_DIR) + "/data/seikai.wav";
  EXPECT_EQ(qtfront::LocalFileUrl(plain, held).toLocalFile().toStdString(), plain);
  EXPECT_TRUE(qtfront::LocalFileUrl("/nonexistent/\x8c\xea/seikai.wav", held).isEmpty());
}

}  // namespace

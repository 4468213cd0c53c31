// The game's sounds as its platform hands them to the sound server: each file its own,
// from a folder of any name, whole, never waiting, dropped rather than played late, and
// silent with one line of notice when there is no sound to be had.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <sstream>
#include <unistd.h>

#include "qt/qt_platform.h"
#include "support/program_folder.h"
#include "support/sound_clock.h"
#include "ui/file_io.h"

namespace {

using namespace std::chrono_literals;
using testing_support::HandClock;
using testing_support::Samples;

// What the fake sound server's output was asked to do, shared with the test.
struct ServerLog {
  std::mutex mutex;
  std::condition_variable changed;
  bool serverUp = true;
  bool loaded = true;        // whether the module loads at all
  bool holdLoad = false;     // the output is not made until the test lets it
  bool holdConnect = false;  // a connection is not answered until the test lets it
  int connects = 0;          // connections begun, answered or not
  int stops = 0;
  std::vector<std::string> played;            // the samples of each clip, read from its descriptor
  std::vector<qtfront::SoundTime> startedBy;  // the time by which each was to start

  // Waits until `done` holds, at most ten seconds; whether it holds.
  template <typename Done>
  bool WaitFor(Done done) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return done(); });
  }
  // Changes what the server does, under its lock, and tells whoever waits on it.
  template <typename Change>
  void Set(Change change) {
    {
      std::lock_guard lock(mutex);
      change();
    }
    changed.notify_all();
  }
};

class FakeOutput final : public qtfront::SoundOutput {
 public:
  explicit FakeOutput(std::shared_ptr<ServerLog> log) : log_(std::move(log)) {}
  bool Connect(int, std::string& why) override {
    std::unique_lock lock(log_->mutex);
    ++log_->connects;
    log_->changed.notify_all();
    log_->changed.wait(lock, [&] { return !log_->holdConnect; });
    connected_ = log_->serverUp;
    if (!connected_) why = "Connection refused";
    return connected_;
  }
  bool Connected() override {
    std::lock_guard lock(log_->mutex);
    return connected_ && log_->serverUp;
  }
  void Play(qtfront::SoundClip clip) override {
    std::string samples(clip.Format.DataBytes, '\0');
    const ssize_t got = ::pread(clip.Fd, samples.data(), samples.size(), static_cast<off_t>(clip.Format.DataOffset));
    ::close(clip.Fd);
    samples.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::lock_guard lock(log_->mutex);
    log_->played.push_back(std::move(samples));
    log_->startedBy.push_back(clip.StartBy);
    log_->changed.notify_all();
  }
  void Stop() override {
    std::lock_guard lock(log_->mutex);
    ++log_->stops;
    log_->changed.notify_all();
  }

 private:
  std::shared_ptr<ServerLog> log_;
  bool connected_ = false;
};

qtfront::SoundPlayer::Loader Server(const std::shared_ptr<ServerLog>& log) {
  return [log](std::string& why) -> std::unique_ptr<qtfront::SoundOutput> {
    std::unique_lock lock(log->mutex);
    log->changed.wait(lock, [&] { return !log->holdLoad; });
    if (!log->loaded) {
      why = "libpulse.so.0: cannot open shared object file";
      return nullptr;
    }
    return std::make_unique<FakeOutput>(log);
  };
}

// Standard error, kept while the test runs; the sound thread writes through std::cerr.
class CaughtErrors {
 public:
  CaughtErrors() : old_(std::cerr.rdbuf(caught_.rdbuf())) {}
  ~CaughtErrors() { std::cerr.rdbuf(old_); }
  std::string Text() const { return caught_.str(); }

 private:
  std::ostringstream caught_;
  std::streambuf* old_;
};

TEST(Sounds, EverySoundPlaysItsOwnFileFromAFolderWhoseNameIsNotUtf8) {
  testing_support::ProgramFolder folder;
  const std::filesystem::path cp932Named = folder.Path() / "\x8c\xea\x97\x8e\x89\xba";  // 語落下 in CP932
  std::filesystem::create_directory(cp932Named);
  for (const char* name : {"bonus2.wav", "seikai.wav", "impact09.wav"}) {
    std::filesystem::copy_file(std::filesystem::path(JUKUGO_SOURCE_DIR) / "data" / name, cp932Named / name);
  }
  auto log = std::make_shared<ServerLog>();
  {
    qtfront::QtPlatform platform(Server(log), HandClock().Reader());
    const std::string names[] = {"bonus2.wav", "seikai.wav", "impact09.wav", "bonus2.wav"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
      platform.PlaySound((cp932Named / names[i]).string());
      ASSERT_TRUE(log->WaitFor([&] { return log->played.size() == i + 1; })) << names[i];
    }
    for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_TRUE(log->played[i] == Samples(names[i])) << names[i];
  }
}

TEST(Sounds, ASoundAskedForWhileTheSoundStackLoadsIsPlayedWholeOnceItIsReadyInTimeAndOnlyTheLatestOne) {
  auto log = std::make_shared<ServerLog>();
  log->holdLoad = true;
  const std::string data = std::string(JUKUGO_SOURCE_DIR) + "/data/";
  {
    qtfront::QtPlatform platform(Server(log), HandClock().Reader());
    // Neither call waits for the output that is being made; at a game clear the second
    // fanfare is asked for in the same step as the first, which it cuts at once.
    platform.PlaySound(data + "fanfare4.wav");
    platform.PlaySound(data + "fanfare5.wav");
    {
      std::lock_guard lock(log->mutex);
      log->holdLoad = false;
    }
    log->changed.notify_all();
    ASSERT_TRUE(log->WaitFor([&] { return !log->played.empty(); }));
    ASSERT_EQ(log->played.size(), 1u);
    EXPECT_TRUE(log->played[0] == Samples("fanfare5.wav"));
  }
}

TEST(Sounds, ASoundThatWaitedForTheConnectionPastTheLimitIsDroppedNotPlayedLateAndTheNextOnePlays) {
  using qtfront::kSoundStartLimit;
  struct Row {
    const char* what;
    std::chrono::milliseconds answeredAfter;  // on the game's clock, from the sound's event
    bool played;
  };
  const Row rows[] = {
      {"a server that answers at once", 0ms, true},
      {"a server that answers just within the limit", kSoundStartLimit, true},
      {"a server that answers just past the limit", kSoundStartLimit + 1ms, false},
      {"a server that answers 2.5 s late", 2500ms, false},
  };
  const std::string data = std::string(JUKUGO_SOURCE_DIR) + "/data/";
  for (const Row& r : rows) {
    auto log = std::make_shared<ServerLog>();
    log->holdConnect = true;
    HandClock clock;
    CaughtErrors errors;
    qtfront::SoundTime secondAsked;
    {
      qtfront::QtPlatform platform(Server(log), clock.Reader());
      platform.PlaySound(data + "seikai.wav");
      // The call has come back while the connection it began waits for its answer.
      ASSERT_TRUE(log->WaitFor([&] { return log->connects == 1; })) << r.what;
      clock.Turn(r.answeredAfter);
      log->Set([&] { log->holdConnect = false; });
      if (r.played) {
        ASSERT_TRUE(log->WaitFor([&] { return log->played.size() == 1; })) << r.what;
      } else {
        // Dropped, it only cuts what plays, as any new sound does.
        ASSERT_TRUE(log->WaitFor([&] { return log->stops == 1; })) << r.what;
      }
      secondAsked = clock.Now();
      platform.PlaySound(data + "buzz02.wav");
      ASSERT_TRUE(log->WaitFor([&] { return log->played.size() == (r.played ? 2u : 1u); })) << r.what;
    }
    std::vector<std::string> heard = {Samples("buzz02.wav")};
    std::vector<qtfront::SoundTime> startBy = {secondAsked + kSoundStartLimit};
    if (r.played) {
      heard.insert(heard.begin(), Samples("seikai.wav"));
      startBy.insert(startBy.begin(), qtfront::SoundTime{} + kSoundStartLimit);
    }
    EXPECT_TRUE(log->played == heard) << r.what;
    // Each sound is due from the moment the game asked for it, not from when the
    // connection let it go to the output.
    EXPECT_TRUE(log->startedBy == startBy) << r.what;
    const std::string said = errors.Text();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), r.played ? 0 : 1) << r.what << ":\n" << said;
  }
}

TEST(Sounds, EverySoundThatCannotStartInTimeIsDroppedAndOnlyTheFirstIsNamedOnStandardError) {
  const std::string data = std::string(JUKUGO_SOURCE_DIR) + "/data/";
  auto log = std::make_shared<ServerLog>();
  HandClock clock;
  CaughtErrors errors;
  {
    qtfront::QtPlatform platform(Server(log), clock.Reader());
    // The first sound waits for a slow connection.
    log->holdConnect = true;
    platform.PlaySound(data + "bonus2.wav");
    ASSERT_TRUE(log->WaitFor([&] { return log->connects == 1; }));
    clock.Turn(2500ms);
    log->Set([&] { log->holdConnect = false; });
    ASSERT_TRUE(log->WaitFor([&] { return log->stops == 1; }));
    platform.PlaySound(data + "seikai.wav");
    ASSERT_TRUE(log->WaitFor([&] { return log->played.size() == 1; }));
    // The server goes away; long after, a sound is asked for and waits for a new
    // connection that is as slow; the one after that plays.
    log->Set([&] {
      log->serverUp = false;
      log->holdConnect = true;
    });
    clock.Turn(60s);
    platform.PlaySound(data + "impact09.wav");
    ASSERT_TRUE(log->WaitFor([&] { return log->connects == 2; }));
    clock.Turn(2500ms);
    log->Set([&] {
      log->serverUp = true;
      log->holdConnect = false;
    });
    ASSERT_TRUE(log->WaitFor([&] { return log->stops == 2; }));
    platform.PlaySound(data + "buzz02.wav");
    ASSERT_TRUE(log->WaitFor([&] { return log->played.size() == 2; }));
  }
  EXPECT_TRUE(log->played == (std::vector<std::string>{Samples("seikai.wav"), Samples("buzz02.wav")}));
  const std::string said = errors.Text();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("dropped"), std::string::npos) << said;
}

TEST(Sounds, AMissingOrUnplayableFileCutsTheSoundThatPlaysPlaysNothingAndNeverBlocks) {
  testing_support::ProgramFolder folder;
  folder.Write("data/notes.wav", "not a wave file");
  const std::string fifo = (folder.Path() / "data" / "fifo.wav").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto log = std::make_shared<ServerLog>();
  {
    qtfront::QtPlatform platform(Server(log), HandClock().Reader());
    platform.PlaySound(std::string(JUKUGO_SOURCE_DIR) + "/data/seikai.wav");
    ASSERT_TRUE(log->WaitFor([&] { return log->played.size() == 1; }));
    const std::string unplayable[] = {(folder.Path() / "data" / "missing.wav").string(),
                                      (folder.Path() / "data" / "notes.wav").string(), fifo,
                                      (folder.Path() / "data").string()};
    for (std::size_t i = 0; i < std::size(unplayable); ++i) {
      platform.PlaySound(unplayable[i]);
      EXPECT_TRUE(log->WaitFor([&] { return log->stops == static_cast<int>(i) + 1; })) << unplayable[i];
    }
    EXPECT_EQ(log->played.size(), 1u);
  }
}

TEST(Sounds, WithoutASoundServerOrItsLibrariesTheGamePlaysSilentlyWithOneLineOnStandardError) {
  struct Row {
    const char* what;
    bool loaded, serverUp;
    const char* said;
  };
  const Row rows[] = {
      {"no sound server", true, false, "Connection refused"},
      {"no sound library", false, false, "libpulse.so.0"},
  };
  for (const Row& r : rows) {
    auto log = std::make_shared<ServerLog>();
    log->loaded = r.loaded;
    log->serverUp = r.serverUp;
    CaughtErrors errors;
    {
      qtfront::QtPlatform platform(Server(log), HandClock().Reader());
      for (int i = 0; i < 3; ++i) platform.PlaySound(std::string(JUKUGO_SOURCE_DIR) + "/data/seikai.wav");
      if (r.loaded) {
        ASSERT_TRUE(log->WaitFor([&] { return log->connects == 1; })) << r.what;
      }
    }  // the platform waits for its sound thread to end
    const std::string said = errors.Text();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << r.what << ":\n" << said;
    EXPECT_NE(said.find(r.said), std::string::npos) << r.what << ":\n" << said;
    EXPECT_TRUE(log->played.empty()) << r.what;
  }
}

TEST(Sounds, AProgramWithoutItsSoundModuleSaysSoOnceAndPlaysOnSilently) {
  // The test program has no module beside it, as a game copied without it would not.
  CaughtErrors errors;
  {
    qtfront::QtPlatform platform;
    platform.PlaySound(std::string(JUKUGO_SOURCE_DIR) + "/data/seikai.wav");
    platform.PlaySound(std::string(JUKUGO_SOURCE_DIR) + "/data/buzz02.wav");
  }
  const std::string said = errors.Text();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(qtfront::kSoundModule), std::string::npos) << said;
}

}  // namespace

// The game's real sound module against a real sound server that answers late: a private
// PulseAudio behind a socket of the test's own, which holds back the server's answer to a
// new connection or to a request for a stream until the test lets it through. The game's
// clock is turned by hand while the answer is held, so that how late a sound is never
// hangs on how busy the machine is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "qt/qt_platform.h"
#include "qt/sound_player.h"
#include "support/program_folder.h"
#include "support/sound_clock.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using testing_support::HandClock;
using testing_support::Samples;

// A UNIX socket address for `path`.
sockaddr_un Address(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  return address;
}

int ConnectTo(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = Address(path);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

bool SendAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    n -= static_cast<std::size_t>(sent);
  }
  return true;
}

// A PulseAudio of the test's own whose only output is a null sink. It shares no memory
// with its clients, so every sample a client plays passes through the client's socket.
class PrivateSoundServer {
 public:
  PrivateSoundServer() {
    const std::string home = folder_.Path().string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string_view var(*e);
      if (!var.starts_with("HOME=") && !var.starts_with("XDG_RUNTIME_DIR=") && !var.starts_with("PULSE_")) {
        env.emplace_back(var);
      }
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_RUNTIME_DIR=" + home);
    env.push_back("PULSE_RUNTIME_PATH=" + home);
    // The sink first: once the socket answers, there is somewhere to play.
    const std::vector<std::string> args = {"pulseaudio",
                                           "-n",
                                           "--daemonize=no",
                                           "--exit-idle-time=-1",
                                           "--use-pid-file=no",
                                           "--disable-shm=yes",
                                           "--log-target=stderr",
                                           "-L",
                                           "module-null-sink sink_name=null rate=44100",
                                           "-L",
                                           "module-native-protocol-unix socket=" + Socket() + " auth-anonymous=1"};
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, Log().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (::posix_spawnp(&pid_, "pulseaudio", &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Up once its socket takes a connection; given up when it has exited.
    for (int i = 0; pid_ > 0 && i < 1000; ++i) {
      if (const int fd = ConnectTo(Socket()); fd >= 0) {
        ::close(fd);
        up_ = true;
        break;
      }
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
  }
  ~PrivateSoundServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool Up() const { return up_; }
  std::string Socket() const { return (folder_.Path() / "native").string(); }
  std::string Log() const { return (folder_.Path() / "server.log").string(); }
  std::filesystem::path Folder() const { return folder_.Path(); }

 private:
  testing_support::ProgramFolder folder_;
  pid_t pid_ = -1;
  bool up_ = false;
};

// The server's native protocol frames every packet with five big-endian 32-bit words, the
// first the length of what follows and the second its channel. A command goes on the
// channel of all ones and opens with its number as a tagged 32-bit value; anything on
// another channel is samples for the stream of that channel.
constexpr std::size_t kFrameHead = 20;
constexpr std::uint32_t kCommandChannel = 0xFFFFFFFF;
constexpr char kTagU32 = 'L';
constexpr std::uint32_t kCreatePlaybackStream = 3;

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// A socket in front of the real server that the game connects to, passing every byte both
// ways, except what it is told to hold back from the server until Release: its answer to
// a new connection, or its answer to a request for a stream. It reads what the game sends
// as the protocol frames it, to see the streams asked for and the samples sent for them.
class SlowServer {
 public:
  enum class Holds { Connections, StreamAnswers };

  // What passed, in order.
  struct Seen {
    int held = 0;                      // answers held back so far
    int hungUp = 0;                    // connections the game closed
    std::vector<std::string> streams;  // the samples sent for each stream asked for
  };

  SlowServer(std::string socket, std::string server, Holds holds)
      : socket_(std::move(socket)), server_(std::move(server)), holds_(holds) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = Address(socket_);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 || ::pipe2(wake_.data(), O_CLOEXEC) != 0) {
      ADD_FAILURE() << "cannot listen at " << socket_;
      return;
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~SlowServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    Wake();
    if (thread_.joinable()) thread_.join();
    for (int fd : {listener_, wake_[0], wake_[1]}) {
      if (fd >= 0) ::close(fd);
    }
    ::unlink(socket_.c_str());
  }

  // Lets through what is held, and holds nothing more.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    Wake();
  }

  // Waits until `done(seen)` holds, at most ten seconds; whether it holds.
  template <typename Done>
  bool WaitFor(Done done) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return done(seen_); });
  }
  Seen Now() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  struct Link {
    int game = -1;
    int server = -1;            // -1 while the connection is held
    std::string early;          // what the game sent while it was held
    std::string unread;         // the game's bytes not yet read as whole packets
    bool answersHeld = false;
  };

  void Wake() {
    const char c = 0;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &c, 1);
  }

  template <typename Change>
  void Note(Change change) {
    {
      std::lock_guard lock(mutex_);
      change(seen_);
    }
    changed_.notify_all();
  }

  bool Releasing() {
    std::lock_guard lock(mutex_);
    return released_;
  }

  void PutThrough(Link& link) {
    link.server = ConnectTo(server_);
    if (link.server < 0) return;
    ToServer(link, link.early);
    link.early.clear();
  }

  // Reads the game's packets as they pass: a request for a stream starts the next entry
  // of Seen::streams (and is the moment to hold the server's answer), samples go to the
  // latest one.
  void ToServer(Link& link, const std::string& bytes) {
    link.unread += bytes;
    while (link.unread.size() >= kFrameHead) {
      const std::uint32_t length = BigEndian32(link.unread, 0);
      if (link.unread.size() < kFrameHead + length) break;
      const std::string payload = link.unread.substr(kFrameHead, length);
      if (BigEndian32(link.unread, 4) == kCommandChannel) {
        if (payload.size() >= 5 && payload[0] == kTagU32 && BigEndian32(payload, 1) == kCreatePlaybackStream) {
          const bool hold = holds_ == Holds::StreamAnswers && !Releasing();
          link.answersHeld = link.answersHeld || hold;
          Note([&](Seen& seen) {
            seen.streams.emplace_back();
            seen.held += hold;
          });
        }
      } else {
        Note([&](Seen& seen) {
          if (!seen.streams.empty()) seen.streams.back() += payload;
        });
      }
      link.unread.erase(0, kFrameHead + length);
    }
    SendAll(link.server, bytes.data(), bytes.size());
  }

  void Close(Link& link) {
    for (int* fd : {&link.game, &link.server}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
  }

  void Run() {
    std::list<Link> links;
    std::array<char, 65536> buffer{};
    for (;;) {
      std::vector<pollfd> fds = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      for (const Link& link : links) {
        fds.push_back({link.game, POLLIN, 0});
        fds.push_back({link.answersHeld ? -1 : link.server, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[0].revents) {
        [[maybe_unused]] const ssize_t n = ::read(wake_[0], buffer.data(), buffer.size());
        {
          std::lock_guard lock(mutex_);
          if (stopping_) break;
        }
        if (Releasing()) {
          for (Link& link : links) {
            link.answersHeld = false;
            if (link.game >= 0 && link.server < 0) PutThrough(link);
          }
        }
      }
      if (fds[1].revents) {
        Link& link = links.emplace_back();
        link.game = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (holds_ == Holds::Connections && !Releasing()) {
          Note([](Seen& seen) { ++seen.held; });
        } else {
          PutThrough(link);
        }
      }
      std::size_t i = 2;
      for (Link& link : links) {
        const short fromGame = i < fds.size() ? fds[i].revents : 0;
        const short fromServer = i + 1 < fds.size() ? fds[i + 1].revents : 0;
        i += 2;
        if (link.game < 0) continue;
        if (fromGame) {
          const ssize_t n = ::read(link.game, buffer.data(), buffer.size());
          if (n <= 0) {
            Close(link);
            Note([](Seen& seen) { ++seen.hungUp; });
            continue;
          }
          const std::string bytes(buffer.data(), static_cast<std::size_t>(n));
          if (link.server < 0) {
            link.early += bytes;
          } else {
            ToServer(link, bytes);
          }
        }
        if (fromServer && link.server >= 0) {
          const ssize_t n = ::read(link.server, buffer.data(), buffer.size());
          if (n <= 0 || !SendAll(link.game, buffer.data(), static_cast<std::size_t>(n))) Close(link);
        }
      }
    }
    for (Link& link : links) Close(link);
  }

  std::string socket_;
  std::string server_;
  Holds holds_;
  int listener_ = -1;
  std::array<int, 2> wake_ = {-1, -1};
  std::mutex mutex_;
  std::condition_variable changed_;
  Seen seen_;
  bool released_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// Standard error as the sound threads write it, readable while they run.
class WatchedErrors final : public std::streambuf {
 public:
  WatchedErrors() : old_(std::cerr.rdbuf(this)) {}
  ~WatchedErrors() override { std::cerr.rdbuf(old_); }

  std::string Text() {
    std::lock_guard lock(mutex_);
    return text_;
  }
  // Waits until a line holds `words`, at most ten seconds; whether one does.
  bool WaitFor(const std::string& words) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return text_.find(words) != std::string::npos; });
  }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) {
      const char ch = traits_type::to_char_type(c);
      xsputn(&ch, 1);
    }
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    {
      std::lock_guard lock(mutex_);
      text_.append(s, static_cast<std::size_t>(n));
    }
    changed_.notify_all();
    return n;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string text_;
  std::streambuf* old_;
};

// PULSE_SERVER for the block: the game's output reads it when it connects.
class ServerNamed {
 public:
  explicit ServerNamed(const std::string& socket) {
    if (const char* old = std::getenv("PULSE_SERVER")) old_ = old;
    ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
  }
  ~ServerNamed() {
    if (old_) {
      ::setenv("PULSE_SERVER", old_->c_str(), 1);
    } else {
      ::unsetenv("PULSE_SERVER");
    }
  }

 private:
  std::optional<std::string> old_;
};

std::unique_ptr<qtfront::SoundOutput> TheSoundModule(std::string& why) {
  return qtfront::LoadSoundModule(JUKUGO_SOUND_MODULE, why);
}

TEST(SoundServer, ASoundTheServerLetsStartOnlyPastTheLimitIsDroppedAndTheNextOnePlaysWhole) {
  PrivateSoundServer server;
  ASSERT_TRUE(server.Up()) << "no private sound server; its log: " << server.Log();
  using Holds = SlowServer::Holds;
  struct Row {
    const char* what;
    Holds holds;
    std::chrono::milliseconds heldFor;  // on the game's clock, from the sound's event
    bool heard;
  };
  const Row rows[] = {
      {"a new connection answered within the limit", Holds::Connections, qtfront::kSoundStartLimit, true},
      {"a new connection answered 2.5 s late", Holds::Connections, 2500ms, false},
      {"a stream answered within the limit", Holds::StreamAnswers, qtfront::kSoundStartLimit, true},
      {"a stream answered 2.5 s late", Holds::StreamAnswers, 2500ms, false},
  };
  const std::string data = std::string(JUKUGO_SOURCE_DIR) + "/data/";
  int round = 0;
  for (const Row& r : rows) {
    const std::string socket = (server.Folder() / ("slow" + std::to_string(++round))).string();
    SlowServer slow(socket, server.Socket(), r.holds);
    ServerNamed named(socket);
    HandClock clock;
    WatchedErrors errors;
    {
      qtfront::QtPlatform platform(TheSoundModule, clock.Reader());
      platform.PlaySound(data + "seikai.wav");
      // The game's call has come back; the server's answer is still held, and the game
      // still waits for it on its own thread.
      ASSERT_TRUE(slow.WaitFor([](const SlowServer::Seen& seen) { return seen.held == 1; })) << r.what;
      EXPECT_EQ(slow.Now().hungUp, 0) << r.what;
      clock.Turn(r.heldFor);
      slow.Release();
      if (r.heard) {
        const std::size_t whole = Samples("seikai.wav").size();
        ASSERT_TRUE(slow.WaitFor([&](const SlowServer::Seen& seen) {
          return seen.streams.size() == 1 && seen.streams[0].size() == whole;
        })) << r.what;
      } else {
        ASSERT_TRUE(errors.WaitFor("dropped")) << r.what << ": " << errors.Text();
      }
      // Asked for once the server answers at once, the next sound plays.
      platform.PlaySound(data + "buzz02.wav");
      const std::size_t whole = Samples("buzz02.wav").size();
      ASSERT_TRUE(slow.WaitFor([&](const SlowServer::Seen& seen) {
        return !seen.streams.empty() && seen.streams.back().size() == whole;
      })) << r.what;
    }
    // Everything the server was sent to play, in order.
    std::string played;
    for (const std::string& stream : slow.Now().streams) played += stream;
    const std::string expected = (r.heard ? Samples("seikai.wav") : std::string()) + Samples("buzz02.wav");
    EXPECT_TRUE(played == expected) << r.what << ": " << played.size() << " bytes, not " << expected.size();
    const std::string said = errors.Text();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), r.heard ? 0 : 1) << r.what << ":\n" << said;
  }
}

}  // namespace

// Runs a test body in a forked child, so that resource limits, mounts and a change of
// user made for one fault stay there. The child's exit status carries the verdict of its
// assertions; a child that finds the machine does not allow what the body needs leaves
// through SkipChild, and only then is the test reported skipped, with the child's reason.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace testing_support {

inline constexpr int kSkipExit = 77;
// The user and group "nobody" of Debian and most distributions.
inline constexpr uid_t kNobody = 65534;

namespace detail {
// The write end of the pipe that carries a skip's reason to the parent; in the child only.
inline int skipReasonPipe = -1;
}  // namespace detail

// Leaves the child of InChild and has the test reported skipped for `why`. Only for what
// this machine does not allow: a fault of the code under test must fail instead.
[[noreturn]] inline void SkipChild(const std::string& why) {
  if (detail::skipReasonPipe >= 0) {
    [[maybe_unused]] const ssize_t written = write(detail::skipReasonPipe, why.data(), why.size());
  }
  std::fflush(nullptr);
  _exit(kSkipExit);
}

template <typename Body>
void InChild(Body body) {
  // Read only once the child has ended; a reason is far shorter than a pipe's buffer.
  int reason[2];
  ASSERT_EQ(pipe2(reason, O_CLOEXEC | O_NONBLOCK), 0) << std::strerror(errno);
  // What the parent has buffered must not be written a second time by the child.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(reason[0]);
    detail::skipReasonPipe = reason[1];
    // An exception must not unwind into the test runner: the child would go on to run
    // the rest of the suite.
    try {
      body();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the child threw: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "the child threw";
    }
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  close(reason[1]);
  if (pid < 0) {
    close(reason[0]);
    FAIL() << "no child process: " << std::strerror(errno);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      close(reason[0]);
      FAIL() << "the child is lost: " << std::strerror(errno);
    }
  }
  std::string why;
  char buffer[256];
  for (ssize_t n; (n = read(reason[0], buffer, sizeof buffer)) > 0;) why.append(buffer, static_cast<std::size_t>(n));
  close(reason[0]);
  ASSERT_FALSE(WIFSIGNALED(status)) << "the child was killed by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kSkipExit && !why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's assertions failed (see above), or it exited on its own";
}

// Makes a folder read-only for this process even when it runs as root (whom permission
// bits do not stop): a read-only bind mount in a mount namespace of its own. Call only
// in a child of InChild; it skips the test when the machine does not allow it.
inline void MakeReadOnly(const std::string& folder) {
  if (geteuid() != 0) {
    chmod(folder.c_str(), 0555);
    return;
  }
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    SkipChild(std::string("this machine allows root no read-only bind mount: ") + std::strerror(errno));
  }
}

// Goes on as the unprivileged user nobody when the suite runs as root, so that a file's
// permission bits hold as they do for a player; as any other user, goes on as that user.
// `folder` holds the test's files and is opened for everyone to enter, else the test
// would see a refusal that is the folder's, not the file's. Call only in a child of
// InChild.
inline void BecomeUnprivileged(const std::string& folder) {
  chmod(folder.c_str(), 0755);
  if (geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      SkipChild(std::string("this machine lets root become no other user: ") + std::strerror(errno));
    }
  }
  if (access(folder.c_str(), X_OK) != 0) {
    SkipChild("the unprivileged user cannot reach " + folder + " (is a folder above it private?)");
  }
}

}  // namespace testing_support

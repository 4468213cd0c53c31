// Runs a test body in a forked child, so that resource limits and mounts made for one
// fault stay there. The child's exit status carries the verdict of its assertions;
// kSkipExit marks a machine that does not allow what the body needs.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testing_support {

inline constexpr int kSkipExit = 77;

template <typename Body>
void InChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kSkipExit) GTEST_SKIP() << "this machine allows no read-only folder here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Makes a folder read-only for this process even when it runs as root (whom permission
// bits do not stop): a read-only bind mount in a mount namespace of its own. Call only
// in a child of InChild; it leaves the child when the machine does not allow it.
inline void MakeReadOnly(const std::string& folder) {
  if (geteuid() != 0) {
    chmod(folder.c_str(), 0555);
    return;
  }
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    _exit(kSkipExit);
  }
}

}  // namespace testing_support

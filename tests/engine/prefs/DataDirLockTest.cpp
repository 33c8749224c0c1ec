/*
 * Checks with real processes that a data directory has one lock holder at a time, that a refused
 * process learns who holds it and can leave a message, and that the lock ends with its holder.
 * Forked children play the other copy and report through exit codes, because a failed expectation
 * inside a child would not reach the parent's test result.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/DataDirLock.h"
#include "support/TestEngine.h"

using engine::DataDirLock;
using testing_support::TempDir;

namespace {
/// Tries the lock from another process: 0 = got it, 1 = refused naming `holderPid`.
int TryFromChild(const std::filesystem::path& dir, pid_t holderPid) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::string holder;
        auto lock = DataDirLock::TryAcquire(dir, holder);
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // runner.
        if (lock) _exit(0);
        const bool named = holder == "process " + std::to_string(holderPid);
        const bool sent = DataDirLock::SendToRunningCopy(dir, "swingshot://join/ABCD");
        // 2 means refused, but with the wrong holder named or the message not sent.
        _exit(named && sent ? 1 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(DataDirLock, SecondCopyIsRefusedAndCanHandItsMessageOver) {
    TempDir dir;
    std::string holder;
    auto lock = DataDirLock::TryAcquire(dir.path(), holder);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(TryFromChild(dir.path(), getpid()), 1);
    EXPECT_EQ(lock->TakeMessages(), std::vector<std::string>{"swingshot://join/ABCD"});
    EXPECT_TRUE(lock->TakeMessages().empty()) << "each message is handed over once";
    lock.reset();
    EXPECT_EQ(TryFromChild(dir.path(), getpid()), 0) << "a closed copy leaves no stale lock";
}

TEST(DataDirLock, LockOfAKilledCopyIsFree) {
    TempDir dir;
    const pid_t pid = fork();
    if (pid == 0) {
        std::string holder;
        auto lock = DataDirLock::TryAcquire(dir.path(), holder);
        for (;;) pause();
    }
    // Wait until the child holds it, then kill it without any cleanup.
    for (int i = 0; i < 200 && TryFromChild(dir.path(), pid) != 1; ++i) usleep(10'000);
    // SIGKILL cannot be caught, so no destructor in the child releases the lock.
    kill(pid, SIGKILL);
    // Reaping the child makes sure it is gone before the lock is tried again.
    waitpid(pid, nullptr, 0);
    std::string holder;
    EXPECT_NE(DataDirLock::TryAcquire(dir.path(), holder), nullptr);
}

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "engine/prefs/Preferences.h"
#include "progression/PlayerProfile.h"
#include "progression/ProfileFixture.h"
#include "support/TestEngine.h"

using testing_support::AddProfileAndLeagues;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// Runs in the child: writes, tells the parent, then waits to be killed without any cleanup.
[[noreturn]] void WriteThenWaitForKill(const std::filesystem::path& dir, int readyFd) {
    try {
        TestEngine t(1, dir);
        swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
        p.AddCoins(30);
        p.ReportResult(true, 12);
        p.AddCoins(7);  // the last write before the kill
        const char ready = 'k';
        if (write(readyFd, &ready, 1) != 1) _exit(3);
        for (;;) pause();
    } catch (...) {
        _exit(2);
    }
}

}  // namespace

TEST(ProfileSurvivesKill, WriteJustBeforeSigkillIsKept) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        WriteThenWaitForKill(dir.path(), fds[1]);
    }
    close(fds[1]);
    char ready = 0;
    const ssize_t got = read(fds[0], &ready, 1);
    close(fds[0]);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_EQ(got, 1) << "the child failed before writing (exit status " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    TestEngine t(1, dir.path());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", -1), 37);
    swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
    EXPECT_EQ(p.coins(), 37);
    EXPECT_EQ(p.wins(), 1);
    EXPECT_EQ(p.totalPoints(), 12);
}

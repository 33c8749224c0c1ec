#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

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

namespace {

/// The stored match record after a kill at a random moment of a run of results; torn when the
/// six keys of one result disagree (every result here is worth 3 points and every other one a win).
struct KillOutcome {
    int gamesPlayed = 0;
    bool torn = false;
};

KillOutcome KillDuringResults(const std::filesystem::path& dir, unsigned delayMicros) {
    int fds[2];
    if (pipe(fds) != 0) return {0, true};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        TestEngine t(1, dir);
        swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
        const char ready = 'r';
        if (write(fds[1], &ready, 1) != 1) _exit(3);
        for (int i = 0;; ++i) p.ReportResult(i % 2 == 0, 3);
    }
    close(fds[1]);
    char ready = 0;
    if (read(fds[0], &ready, 1) != 1) ready = 0;
    close(fds[0]);
    usleep(delayMicros);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    TestEngine t(1, dir);
    using engine::PlayerPrefs;
    KillOutcome out;
    out.gamesPlayed = PlayerPrefs::GetInt("gamesPlayed");
    const int wins = PlayerPrefs::GetInt("wins");
    const int points = PlayerPrefs::GetInt("totalPoints");
    const int streak = PlayerPrefs::GetInt("streak");
    // Wins and losses alternate from a win: a win after a loss (streak 0) makes 1, a loss after
    // a win makes 0 again.
    const int expectedStreak = out.gamesPlayed % 2;
    out.torn = points != 3 * out.gamesPlayed || wins != (out.gamesPlayed + 1) / 2 ||
               (out.gamesPlayed > 0 && streak != expectedStreak);
    return out;
}

}  // namespace

// CTest runs 20 kills; tools/store_trials.py runs the full 300 through SWINGSHOT_KILL_TRIALS.
TEST(ProfileSurvivesKill, KillDuringReportResultNeverLeavesATornRecord) {
    const char* env = std::getenv("SWINGSHOT_KILL_TRIALS");
    const unsigned trials = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20;
    int torn = 0, counted = 0;
    for (unsigned trial = 0; trial < trials; ++trial) {
        TempDir dir;
        const KillOutcome o = KillDuringResults(dir.path(), 2000 + (trial % 20) * 1500 + (trial / 20) * 97);
        torn += o.torn ? 1 : 0;
        counted += o.gamesPlayed > 0 ? 1 : 0;
    }
    std::printf("kill trials: %u, torn records: %d, trials with results stored: %d\n", trials, torn, counted);
    EXPECT_EQ(torn, 0);
    EXPECT_GT(counted, static_cast<int>(trials / 2)) << "the kills came too early to test anything";
}

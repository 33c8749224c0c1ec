#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/prefs/Preferences.h"
#include "progression/PlayerProfile.h"
#include "progression/ProfileFixture.h"
#include "progression/ResultRewards.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using swingshot::MatchOutcome;
using swingshot::ResultRewards;
using testing_support::AddProfileAndLeagues;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

constexpr int kKeyCap = 3;
// A first-league win: 2 trophies, 5 coins, a key and 4 points.
const ResultRewards kWin = ResultRewards::For(MatchOutcome::LocalWin, 2, 5, 1, 4.0f);

std::string ResultName(int i) { return "result-" + std::to_string(i); }

/// Forks a child that runs `work` on a profile in `dir` once it has said it is ready (after
/// `readyAfterWork` when true, before otherwise), kills it with SIGKILL `delayMicros` after that,
/// and reaps it. Returns whether the child got as far as saying so.
template <typename Work>
bool RunAndKill(const std::filesystem::path& dir, bool readyAfterWork, unsigned delayMicros, Work work) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        try {
            TestEngine t(1, dir);
            swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
            const char ready = 'r';
            if (!readyAfterWork && write(fds[1], &ready, 1) != 1) _exit(3);
            work(p);
            if (readyAfterWork && write(fds[1], &ready, 1) != 1) _exit(3);
            for (;;) pause();
        } catch (...) {
            _exit(2);
        }
    }
    close(fds[1]);
    char ready = 0;
    const bool got = read(fds[0], &ready, 1) == 1;
    close(fds[0]);
    usleep(delayMicros);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return got && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace

TEST(ResultSurvivesKill, AResultGrantedBeforeAKillIsNotGrantedAgainAfterTheRestart) {
    TempDir dir;
    ASSERT_TRUE(RunAndKill(dir.path(), true, 0, [](swingshot::PlayerProfile& p) {
        if (!p.GrantResult(ResultName(1), kWin, kKeyCap)) _exit(4);
    }));

    TestEngine t(1, dir.path());
    swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
    EXPECT_EQ(p.coins(), 5);
    EXPECT_EQ(p.numTrophies(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("numKeys"), 1);
    EXPECT_FALSE(p.GrantResult(ResultName(1), kWin, kKeyCap)) << "the result shown again after the restart";
    EXPECT_EQ(p.coins(), 5);
    EXPECT_EQ(p.numTrophies(), 3);
    EXPECT_EQ(p.gamesPlayed(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("numKeys"), 1);
}

namespace {

/// The store after a kill at some moment of a run of granted wins: torn when the keys of one
/// result disagree with the count of results it holds.
struct GrantKillOutcome {
    int results = 0;
    bool torn = false;
    bool grantedTwice = false;
};

GrantKillOutcome KillDuringGrants(const std::filesystem::path& dir, unsigned delayMicros) {
    GrantKillOutcome out;
    if (!RunAndKill(dir, false, delayMicros, [](swingshot::PlayerProfile& p) {
            for (int i = 0;; ++i) p.GrantResult(ResultName(i), kWin, kKeyCap);
        })) {
        out.torn = true;
        return out;
    }
    TestEngine t(1, dir);
    swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
    const int n = p.gamesPlayed();
    out.results = n;
    const std::string last = PlayerPrefs::GetString(swingshot::kRewardedResultKey);
    out.torn = p.coins() != 5 * n || p.numTrophies() != 1 + 2 * n || PlayerPrefs::GetInt("numKeys") != std::min(n, kKeyCap) ||
               p.wins() != n || p.totalPoints() != 4 * n || last != (n > 0 ? ResultName(n - 1) : "");
    // The restarted game shows the last result again: it must add nothing.
    if (n > 0) out.grantedTwice = p.GrantResult(last, kWin, kKeyCap) || p.gamesPlayed() != n || p.coins() != 5 * n;
    return out;
}

}  // namespace

// CTest runs 20 kills; SWINGSHOT_KILL_TRIALS asks for more.
TEST(ResultSurvivesKill, AKillWhileResultsAreGrantedNeverLeavesHalfAResult) {
    const char* env = std::getenv("SWINGSHOT_KILL_TRIALS");
    const unsigned trials = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20;
    int torn = 0, twice = 0, counted = 0;
    for (unsigned trial = 0; trial < trials; ++trial) {
        TempDir dir;
        const GrantKillOutcome o = KillDuringGrants(dir.path(), 2000 + (trial % 20) * 1500 + (trial / 20) * 97);
        torn += o.torn ? 1 : 0;
        twice += o.grantedTwice ? 1 : 0;
        counted += o.results > 0 ? 1 : 0;
    }
    std::printf("kill trials: %u, torn results: %d, granted twice: %d, trials with results stored: %d\n", trials, torn,
                twice, counted);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(twice, 0);
    EXPECT_GT(counted, static_cast<int>(trials / 2)) << "the kills came too early to test anything";
}

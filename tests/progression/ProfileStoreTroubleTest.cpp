// The profile on a store that refuses writes, or that another copy writes too.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/Preferences.h"
#include "progression/PlayerProfile.h"
#include "progression/ProfileFixture.h"
#include "support/StoreLock.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using testing_support::AddProfileAndLeagues;
using testing_support::StoreLock;
using testing_support::TempDir;
using testing_support::TestEngine;

// Coin changes have to reach the store as additions to what it holds: 10 + 2 * 300 = 610. If a
// copy wrote its own total instead, it would wipe out the coins the other had added.
TEST(ProfileStoreTrouble, TwoCopiesAddingCoinsLoseNothing) {
    TempDir dir;
    { TestEngine t(1, dir.path()); AddProfileAndLeagues(t).AddCoins(10); }
    std::vector<pid_t> copies;
    for (int c = 0; c < 2; ++c) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Each child opens its own engine after the fork, because an SQLite connection must
            // not be carried from a parent into a child.
            TestEngine t(1, dir.path());
            swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
            for (int i = 0; i < 300; ++i) p.AddCoins(1);
            p.ReportResult(c == 0, 5);
            // Leaves without running destructors, so nothing can be flushed late: exit status 0
            // means every change was already out of the queue.
            _exit(t.engine().prefs().pendingChanges() == 0 ? 0 : 1);
        }
        copies.push_back(pid);
    }
    for (pid_t pid : copies) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TestEngine t(1, dir.path());
    swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
    EXPECT_EQ(p.coins(), 610);
    EXPECT_EQ(p.gamesPlayed(), 2) << "each copy's result counts";
    // Only the first copy reports a win, while both results bring 5 points.
    EXPECT_EQ(p.wins(), 1);
    EXPECT_EQ(p.totalPoints(), 10);
}

TEST(ProfileStoreTrouble, LockedStoreKeepsTheProfileGoingAndCatchesUp) {
    TempDir dir;
    {
        TestEngine t(1, dir.path());
        swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
        p.SetNickname("Ada");
        p.AddCoins(40);
    }
    TestEngine t(1, dir.path());
    swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
    {
        // Held for this scope only; it is released before the gem is added below, which gives the
        // waiting changes their chance.
        StoreLock lock(dir.path() / "prefs.sqlite");
        EXPECT_NO_THROW(p.ReportResult(true, 7));
        EXPECT_NO_THROW(p.AddCoins(5));
        EXPECT_EQ(p.gamesPlayed(), 1) << "the profile runs on what it has";
        EXPECT_EQ(p.coins(), 45);
        EXPECT_NE(t.engine().notices().Text(engine::Engine::kProgressNotice).find("progress cannot be saved"),
                  std::string::npos);
    }
    p.AddGems(1);  // the next write takes the waiting ones along
    EXPECT_EQ(t.engine().notices().Text(engine::Engine::kProgressNotice), "");
    EXPECT_EQ(PlayerPrefs::GetInt("gamesPlayed"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("totalPoints"), 7);
    // 40 from the first run plus the 5 added under the lock, although only a gem was added after
    // the lock was gone.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 45);
    EXPECT_EQ(PlayerPrefs::GetString("nickname"), "Ada");
}

TEST(ProfileStoreTrouble, StoreUnreadableAtStartIsReadOnceItAnswers) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        TestEngine t(1, dir.path());
        swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
        p.SetNickname("Ada");
        p.AddCoins(40);
    }
    // Taken before the engine opens the store, so even the first read fails. The pointer lets the
    // test drop the lock midway while the engine keeps running.
    auto lock = std::make_unique<StoreLock>(file, StoreLock::Mode::Exclusive);
    TestEngine t(1, dir.path());
    swingshot::PlayerProfile& p = AddProfileAndLeagues(t);
    EXPECT_EQ(p.coins(), 0) << "nothing could be read";
    // Added to a balance that only looks like 0. The change must wait as plus 2, giving 40 + 2 =
    // 42 later; storing the total would lose the 40.
    p.AddCoins(2);
    lock.reset();
    p.AddGems(1);
    EXPECT_EQ(p.coins(), 42) << "the profile read the store again once it answered";
    EXPECT_EQ(p.nickname(), "Ada") << "the generated name did not replace the stored one";
    EXPECT_TRUE(std::filesystem::exists(file));
    // A store that is merely locked must not be mistaken for a damaged one and moved aside.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.sqlite.corrupt-1"));
}

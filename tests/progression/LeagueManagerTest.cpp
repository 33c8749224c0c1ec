/*
 * Checks how a trophy count is turned into a league, its bounds and the progress through it, and
 * how a climb is flagged. The table lists the width of each league, and the running sums of those
 * widths are the borders. Trophies change through the profile, and the manager compares the new
 * league with the last one it recorded. The first refresh has nothing to compare with, so it only
 * records; the climb tests therefore run a frame first. Other tests swap in odd or unusable
 * tables.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "progression/LeagueManager.h"
#include "progression/PlayerProfile.h"
#include "progression/ProfileFixture.h"
#include "support/TestEngine.h"

using swingshot::LeagueManager;
using swingshot::PlayerProfile;
using testing_support::AddProfileAndLeagues;
using testing_support::TestEngine;

namespace {

// Widths 10, 20, 30: 0-9 trophies league 1, 10-29 league 2, 30 and more league 3.
class LeagueManagerTest : public ::testing::Test {
protected:
    // Goes through AddTrophies with the difference, so the profile and the league manager see an
    // ordinary gain or loss.
    void SetTrophies(int n) { profile.AddTrophies(n - profile.numTrophies()); }

    // The declaration order is needed: the profile is created in the engine, and creating it also
    // sets the Instance that the last member dereferences.
    TestEngine t;
    PlayerProfile& profile = AddProfileAndLeagues(t);
    LeagueManager& leagues = *LeagueManager::Instance;
};

}  // namespace

TEST_F(LeagueManagerTest, TrophiesMapToLeaguesFloorsCeilsAndProgress) {
    struct Case {
        int trophies, number;
        const char* name;
        const char* prev;
        int floor, ceil;
        float progress;
    };
    // Progress is (trophies - floor) / (ceil - floor): 15 gives (15 - 10) / (30 - 10) = 0.25. It
    // is not limited to 0..1, so 90 gives 60 / 30 = 2 and -5 gives -0.5. The lowest league names
    // itself as the previous one.
    const Case cases[] = {
        {1, 1, "Bronze", "Bronze", 0, 10, 0.1f},    {0, 1, "Bronze", "Bronze", 0, 10, 0.0f},
        {9, 1, "Bronze", "Bronze", 0, 10, 0.9f},    {10, 2, "Silver", "Bronze", 10, 30, 0.0f},
        {15, 2, "Silver", "Bronze", 10, 30, 0.25f}, {29, 2, "Silver", "Bronze", 10, 30, 0.95f},
        {30, 3, "Gold", "Silver", 30, 60, 0.0f},    {45, 3, "Gold", "Silver", 30, 60, 0.5f},
        {60, 3, "Gold", "Silver", 30, 60, 1.0f},    {90, 3, "Gold", "Silver", 30, 60, 2.0f},
        {-5, 1, "Bronze", "Bronze", 0, 10, -0.5f},
    };
    for (const Case& c : cases) {
        SetTrophies(c.trophies);
        EXPECT_EQ(leagues.GetCurrentLeagueNumber(), c.number) << c.trophies;
        EXPECT_EQ(leagues.GetCurrentLeagueName(), c.name) << c.trophies;
        EXPECT_EQ(leagues.GetPrevLeagueName(), c.prev) << c.trophies;
        EXPECT_EQ(leagues.GetLeagueFloor(), c.floor) << c.trophies;
        EXPECT_EQ(leagues.GetLeagueCeil(), c.ceil) << c.trophies;
        EXPECT_FLOAT_EQ(leagues.GetPercentToNext(), c.progress) << c.trophies;
    }
}

// Adds up the first n widths: 3 gives 10 + 20 + 30 = 60. A negative n counts as 0, and one beyond
// the table as its full length.
TEST_F(LeagueManagerTest, SumTrophiesStopsAtTheTable) {
    EXPECT_EQ(leagues.SumTrophies(-1), 0);
    EXPECT_EQ(leagues.SumTrophies(0), 0);
    EXPECT_EQ(leagues.SumTrophies(1), 10);
    EXPECT_EQ(leagues.SumTrophies(3), 60);
    EXPECT_EQ(leagues.SumTrophies(7), 60);
}

TEST_F(LeagueManagerTest, FirstRefreshOnlyRecordsTheLeague) {
    SetTrophies(45);
    t.Frame();  // Start refreshes
    // The index counts from 0, so league 3 is recorded as 2.
    EXPECT_EQ(leagues.lastLeagueIdx, 2);
    EXPECT_FALSE(leagues.ShowLevelUp());
}

TEST_F(LeagueManagerTest, ClimbIsFlaggedOnceAndSurvivesADrop) {
    // Records league 1 as the starting point; without this frame the jump to 35 could be taken for
    // the first reading and raise no flag.
    t.Frame();
    EXPECT_EQ(leagues.lastLeagueIdx, 0);
    SetTrophies(35);  // two leagues in one step
    EXPECT_TRUE(leagues.ShowLevelUp());
    EXPECT_EQ(leagues.GetPrevLeagueName(), "Silver");  // the league just below, not the one left
    EXPECT_EQ(leagues.GetCurrentLeagueName(), "Gold");

    SetTrophies(5);  // dropping back does not clear the pending climb
    EXPECT_TRUE(leagues.ShowLevelUp());
    // The flag stays up until it is cleared here, so a climb can be shown later, whatever the
    // trophies do meanwhile.
    leagues.ResetLevelUp();
    EXPECT_FALSE(leagues.ShowLevelUp());

    SetTrophies(9);  // still league 1
    EXPECT_FALSE(leagues.ShowLevelUp());
    SetTrophies(10);
    // The earlier drop also lowered the recorded league, so reaching league 2 counts as a new
    // climb although league 3 was reached before.
    EXPECT_TRUE(leagues.ShowLevelUp());
}

// 35 trophies lie past the third border at 30, in league 4. Neither league 4 nor league 3 has a
// name of its own, so both fall back to the last one.
TEST(LeagueManagerTable, MoreWidthsThanNamesShowsTheLastName) {
    TestEngine t;
    PlayerProfile& p = AddProfileAndLeagues(t, {10, 10, 10, 10}, {"Rookie", "Pro"});
    LeagueManager& leagues = *LeagueManager::Instance;
    p.AddTrophies(34);  // 35 trophies: league 4
    EXPECT_EQ(leagues.GetCurrentLeagueNumber(), 4);
    EXPECT_EQ(leagues.GetCurrentLeagueName(), "Pro");
    EXPECT_EQ(leagues.GetPrevLeagueName(), "Pro");
}

// 1 + 99 = 100 trophies in a league of width 25 give 100 / 25 = 4. The number stays at 1, so no
// climb is flagged.
TEST(LeagueManagerTable, SingleLeagueHasNoUpperEnd) {
    TestEngine t;
    PlayerProfile& p = AddProfileAndLeagues(t, {25}, {"Only"});
    LeagueManager& leagues = *LeagueManager::Instance;
    p.AddTrophies(99);
    EXPECT_EQ(leagues.GetCurrentLeagueNumber(), 1);
    EXPECT_EQ(leagues.GetLeagueCeil(), 25);
    EXPECT_FLOAT_EQ(leagues.GetPercentToNext(), 4.0f);
    EXPECT_FALSE(leagues.ShowLevelUp());
}

TEST(LeagueManagerTable, BadTablesFailLoudly) {
    struct Case {
        const char* what;
        std::vector<int32_t> widths;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"no widths", {}, {"A"}},
        {"no names", {10}, {}},
        {"zero width", {10, 0, 5}, {"A"}},
        {"negative width", {-3}, {"A"}},
    };
    for (const Case& c : cases) {
        TestEngine t;
        // Setting up a bad table raises nothing; the exception comes with the first question about
        // the league.
        AddProfileAndLeagues(t, c.widths, c.names);
        EXPECT_THROW(LeagueManager::Instance->GetCurrentLeagueNumber(), std::logic_error) << c.what;
    }
}

TEST(LeagueManagerTable, NeedsAProfile) {
    TestEngine t;
    auto& leagues = t.Create("Leagues").AddComponent<LeagueManager>();
    // The table itself is valid, which leaves the absent profile as the reason for the exception.
    leagues.trophyAmounts = {10};
    leagues.leagueNames = {"A"};
    EXPECT_THROW(leagues.Refresh(), std::logic_error);
}

/*
 * Runs the start-up scene and checks that the profile, the leagues and the colours exist, are
 * still there after another scene is loaded, and are not made twice when the start-up scene comes
 * back. The second test calls CreateGameServices directly on a folder with bad data and expects an
 * exception that leaves no service behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/App.h"
#include "app/GameServices.h"
#include "kit/Colors.h"
#include "progression/LeagueManager.h"
#include "progression/PlayerProfile.h"
#include "support/DataFile.h"
#include "support/TestEngine.h"

using swingshot::Colors;
using swingshot::LeagueManager;
using swingshot::PlayerProfile;
using testing_support::TempDir;
using testing_support::TestEngine;

TEST(GameServices, StartUpSceneProvidesProfileLeaguesAndColoursAcrossLoads) {
    TestEngine t;
    swingshot::RegisterScenes(t.engine());
    t.engine().scenes().Register("Elsewhere", [](engine::Scene& scene) { scene.CreateObject("Nothing"); });
    t.engine().scenes().LoadScene(swingshot::kSetupSceneName);
    t.Frame(2);
    ASSERT_NE(PlayerProfile::Instance, nullptr);
    ASSERT_NE(LeagueManager::Instance, nullptr);
    ASSERT_NE(Colors::Instance, nullptr);
    EXPECT_EQ(LeagueManager::Instance->GetCurrentLeagueNumber(), 1);
    EXPECT_EQ(PlayerProfile::Instance->GetVictoryCoins(), 5);
    EXPECT_GE(Colors::Instance->playerColors.size(), 8u);
    PlayerProfile* profile = PlayerProfile::Instance;

    t.engine().scenes().LoadScene("Elsewhere");
    t.Frame(2);
    // Compares addresses, so a new profile with equal contents would fail here.
    EXPECT_EQ(PlayerProfile::Instance, profile);
    EXPECT_NE(LeagueManager::Instance, nullptr);
    EXPECT_NE(Colors::Instance, nullptr);

    // Coming back to the start-up scene keeps the one profile.
    t.engine().scenes().LoadScene(swingshot::kSetupSceneName);
    t.Frame(2);
    EXPECT_EQ(PlayerProfile::Instance, profile);
    // Instance shows one object at most, so the live components are counted too: a duplicate could
    // exist without Instance pointing at it.
    EXPECT_EQ(t.engine().FindObjectsOfType<PlayerProfile>().size(), 1u);
    EXPECT_EQ(t.engine().FindObjectsOfType<LeagueManager>().size(), 1u);
}

TEST(GameServices, BadDataFileStopsStartUpBeforeAnythingIsMade) {
    TempDir dir;
    testing_support::WriteFile(dir.path() / "leagues.json",
                               R"({"leagueNames": ["A"], "trophyAmounts": [10]})");
    testing_support::WriteFile(dir.path() / "colors.json", R"({"playerColors": []})");
    TestEngine t;
    EXPECT_THROW(swingshot::CreateGameServices(t.scene(), dir.path()), std::runtime_error);
    // Nothing may be left half made. An object created before the data was refused would be found
    // here by name.
    EXPECT_EQ(PlayerProfile::Instance, nullptr);
    EXPECT_EQ(t.scene().Find("GameServices"), nullptr);
}

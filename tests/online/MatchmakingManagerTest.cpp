/*
 * Runs matchmaking on the in-process room service, where no second player exists, and checks what
 * the manager does by itself: make up a bot and load the match in offline mode, or fail when there
 * is no connection. OfflineMatchmaking builds the scene and counts the manager's reports, and the
 * tests move time forward in steps that fall on either side of the expected moments. The name
 * cycling of PlayerDisplay and the bot's trophy count are tested on their own.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/net/RoomService.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "kit/GameInfo.h"
#include "online/MatchmakingManager.h"
#include "online/PlayerDisplay.h"
#include "online/OnlineTestSupport.h"
#include "golfers/GolferRig.h"
#include "shop/SkinManager.h"

using namespace swingshot;

namespace {

// A matchmaking scene on the engine's in-process room service (no server configured), with the
// two displays and counters of what the manager reported.
struct OfflineMatchmaking {
    online_tests::OnlineEngine t;
    MatchmakingManager* manager = nullptr;
    PlayerDisplay* opponent = nullptr;
    int found = 0, errors = 0;
    bool foundBot = false;

    /// With `skins` > 0, a skin catalogue of that many skins, the player wearing `playerSkin`.
    explicit OfflineMatchmaking(bool offlineMode, size_t skins = 0, int playerSkin = 0) {
        if (offlineMode) t.engine().roomService().SetOfflineMode(true);
        engine::Engine::ActivationBatch batch(t.engine());
        if (skins > 0) {
            std::vector<SkinTemplate> catalogue = DefaultSkinTemplates();
            catalogue.resize(skins);
            engine::PlayerPrefs::SetInt("skinIndex", playerSkin);
            t.Create("SkinManager").AddComponent<SkinManager>(std::move(catalogue));
        }
        manager = &t.Create("MatchmakingManager").AddComponent<MatchmakingManager>();
        manager->playerDisplays.push_back(&t.Create("LocalDisplay").AddComponent<PlayerDisplay>());
        opponent = &t.Create("OpponentDisplay").AddComponent<PlayerDisplay>();
        manager->playerDisplays.push_back(opponent);
        // A null player is how the manager reports a bot instead of a real opponent.
        manager->OnMatchFound.Subscribe([this](const engine::RoomPlayer* p) {
            ++found;
            foundBot = p == nullptr;
        });
        manager->OnError.Subscribe([this] { ++errors; });
    }
};

TEST(MatchmakingOffline, StartsWithinTwoSecondsMakesUpTheBotAndLoadsTheMatchWithoutAMatchFound) {
    OfflineMatchmaking m(true);
    // The checks fall at 0.95 s, before the earliest start; at 2.05 s, after the latest one; and
    // at 4.1 s, when the match must be loaded. Changing one wait shifts all the later ones.
    m.t.Seconds(0.95f);
    EXPECT_FALSE(m.t.engine().roomService().InRoom()) << "matchmaking starts 1 to 2 s after the scene";
    m.t.Seconds(1.1f);
    ASSERT_TRUE(m.t.engine().roomService().InRoom());
    const auto bot = GameInfo::GetPlayerInfo("bot1");
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->playerType, PlayerType::OpponentBot);
    EXPECT_FALSE(m.opponent->cycling());
    // The roster's refresh after the local player's table shows the bot's entry on the display.
    EXPECT_EQ(m.opponent->nickName(), bot->nickName);
    EXPECT_EQ(m.opponent->trophyCount(), bot->numTrophies);
    EXPECT_EQ(m.found, 0);
    EXPECT_EQ(m.t.ActiveScene(), m.t.scene().name());
    m.t.Seconds(2.05f);
    EXPECT_EQ(m.t.ActiveScene(), "GameScene");
    EXPECT_EQ(m.errors, 0);
}

TEST(MatchmakingOffline, TheBotNeverWearsThePlayersOwnSkin) {
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        // Two skins with the player in number 1 leave 0 as the bot's only choice. An unrestricted
        // draw would pick 1 for some of the 16 seeds.
        OfflineMatchmaking m(true, 2, 1);
        // Seeded after the scene is built but before time runs, so the seed governs the draws made
        // during matchmaking.
        engine::Random::Global().Seed(seed);
        m.t.Seconds(2.1f);
        const auto bot = GameInfo::GetPlayerInfo("bot1");
        ASSERT_TRUE(bot) << "seed " << seed;
        EXPECT_EQ(bot->skinIndex, 0) << "seed " << seed << ": the bot wears the player's skin";
    }
}

TEST(MatchmakingOffline, WithoutAConnectionWithinASecondItFailsAtOnceAndNoBotComesLater) {
    OfflineMatchmaking m(false);
    m.t.Seconds(1.2f);
    EXPECT_EQ(m.errors, 1);
    EXPECT_TRUE(m.manager->hasError);
    EXPECT_FALSE(m.manager->matchFound);
    EXPECT_FALSE(m.opponent->cycling()) << "nobody is sought any more: the opponent's place stands still";
    // Well past the time an offline start would need, to show that the failure is final and no bot
    // is made up afterwards.
    m.t.Seconds(20);
    EXPECT_FALSE(m.manager->shouldPlayOffline);
    EXPECT_FALSE(GameInfo::GetPlayerInfo("bot1"));
    EXPECT_EQ(m.found, 0);
    EXPECT_NE(m.t.ActiveScene(), "GameScene");
}

TEST(MatchmakingOffline, CancelGoesBackToTheMainMenu) {
    OfflineMatchmaking m(true);
    m.t.Seconds(2.1f);
    m.manager->Cancel();
    m.t.Frame();
    EXPECT_EQ(m.t.ActiveScene(), "SampleMainMenuScene");
    EXPECT_FALSE(m.t.engine().roomService().InRoom());
}

TEST(PlayerDisplayCycling, ShowsANewGolferNameAndTrophyCountEveryFewFramesUntilStopped) {
    online_tests::OnlineEngine t;
    PlayerDisplay& d = t.Create("Display").AddComponent<PlayerDisplay>();
    d.StartCyclingPlayers();
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        // Slightly longer than the display needs for a change, so successive samples normally see
        // different golfers.
        t.Seconds(0.16f);
        names.push_back(d.nickName());
        EXPECT_GE(d.trophyCount(), 2);
        EXPECT_LT(d.trophyCount(), 200);
    }
    // std::unique drops only neighbouring repeats, hence the sort. More than 6 different names out
    // of 12 leaves room for random repeats.
    std::sort(names.begin(), names.end());
    EXPECT_GT(std::unique(names.begin(), names.end()) - names.begin(), 6);
    d.StopCyclingPlayers();
    const std::string last = d.nickName();
    t.Seconds(1);
    EXPECT_EQ(d.nickName(), last);
}

struct BotTrophyCase {
    const char* name;
    int32_t playerTrophies;
    float unitRandom;
    int32_t expected;
};

class BotTrophies : public ::testing::TestWithParam<BotTrophyCase> {};

TEST_P(BotTrophies, SpreadAroundThePlayersCountAndNeverBelowOne) {
    // The qualified name is needed: inside this test plain BotTrophies means the test class, not
    // the function.
    EXPECT_EQ(swingshot::BotTrophies(GetParam().playerTrophies, GetParam().unitRandom), GetParam().expected);
}

// The draw runs from 0 to 1 across a band around the player's count: 100 trophies give 65 to 135,
// and 0 trophies give at most 10. Results that would fall below one are raised to 1, as with 4
// trophies and a draw of 0.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotTrophies,
    ::testing::Values(BotTrophyCase{"NoTrophiesLowestDraw", 0, 0.0f, 1}, BotTrophyCase{"NoTrophiesHighestDraw", 0, 1.0f, 10},
                      BotTrophyCase{"NoTrophiesMiddle", 0, 0.5f, 1}, BotTrophyCase{"HundredLowest", 100, 0.0f, 65},
                      BotTrophyCase{"HundredHighest", 100, 1.0f, 135}, BotTrophyCase{"FewTrophiesLow", 4, 0.1f, 1},
                      BotTrophyCase{"TruncatesTowardsZero", 10, 0.55f, 11}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Checks online start-up pieces without a server: the single settings instance, the offline
 * switch, the connection screen with its time limit, and the loading of assets/online.json. The
 * component tests build an OnlineEngine, add components or load a scene, then step frames before
 * looking at the result. The content tests need no engine: they damage one entry of the shipped
 * JSON, write it to a temporary directory and expect the loader to name the bad field. The
 * replaced strings and the expected values both follow the shipped file, so editing that file can
 * mean editing this one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/net/RoomService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "online/ConnectionManager.h"
#include "online/ConnectionScreen.h"
#include "online/LobbycraftManager.h"
#include "online/OfflineModeManager.h"
#include "online/OnlineContent.h"
#include "online/OnlineTestSupport.h"
#include "online/StartupConnectionManager.h"

using namespace swingshot;
using testing_support::TempDir;

namespace {

TEST(LobbycraftManager, ASecondOneInALaterSceneRemovesItselfAndTheFirstStaysInCharge) {
    online_tests::OnlineEngine t;
    LobbycraftManager* first = LobbycraftManager::Instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameOverSceneName, "GameOverScene");
    EXPECT_EQ(first->maxPlayers, 2);
    engine::GameObject& other = t.Create("AnotherScenesSettings");
    other.AddComponent<LobbycraftManager>().gameVersion = "other";
    t.Frame();
    EXPECT_EQ(LobbycraftManager::Instance, first);
    EXPECT_FALSE(other.GetComponent<LobbycraftManager>());
    EXPECT_FALSE(other.destroyPending()) << "the object itself stays";
    t.engine().scenes().LoadScene("SampleMainMenuScene");
    t.Frame();
    EXPECT_EQ(LobbycraftManager::Instance, first) << "it survives scene loads";
}

TEST(OfflineModeManager, SwitchesOfflineModeOnAndTheNextConnectionManagerSwitchesItOff) {
    online_tests::OnlineEngine t;
    engine::RoomService& rooms = t.engine().roomService();
    ASSERT_TRUE(OfflineModeManager::offlineOnly);
    t.Create("Offline").AddComponent<OfflineModeManager>();
    t.Frame();
    EXPECT_TRUE(rooms.offlineMode());
    t.Create("Connection").AddComponent<ConnectionManager>();
    t.Frame();
    EXPECT_FALSE(rooms.offlineMode());
}

TEST(StartupConnection, AFailedConnectionShowsTheNoticeAndRetryStartsOver) {
    online_tests::OnlineEngine t;
    t.engine().scenes().Register("ConnectionScene", BuildConnectionScreen);
    t.engine().scenes().LoadScene("ConnectionScene");
    t.Frame(2);
    auto* manager = t.scene().FindObjectOfType<StartupConnectionManager>();
    ASSERT_TRUE(manager);
    // The in-process service has no server: the connect fails at once.
    EXPECT_TRUE(manager->connectionErrorUI->activeSelf());
    EXPECT_FALSE(manager->hasLoadedScene);
    manager->Reload();
    t.Frame();
    auto* fresh = t.scene().FindObjectOfType<StartupConnectionManager>();
    ASSERT_TRUE(fresh);
    // The reload replaces the scene's objects, so the old pointer is only compared here and must
    // not be dereferenced.
    EXPECT_NE(fresh, manager);
    EXPECT_EQ(t.ActiveScene(), "ConnectionScene");
}

TEST(StartupConnection, ATimelyConnectionGoesToTheMainMenuOnceAndALateOneStillDoes) {
    online_tests::OnlineEngine t;
    engine::GameObject& notice = t.Create("Notice");
    StartupConnectionManager* m = nullptr;
    {
        // The notice is assigned before the batch closes, so the component has it by then.
        engine::Engine::ActivationBatch batch(t.engine());
        m = &t.Create("Startup").AddComponent<StartupConnectionManager>();
        m->connectionErrorUI = &notice;
    }
    t.engine().roomService().RemoveListener(*m);  // only the notifications this test delivers
    // The wait is measured from here, with the notice hidden again: 5.2 s of frames goes just past
    // the 5 s limit.
    m->timer = 0;
    m->connectionErrorUI->SetActive(false);
    t.Seconds(5.2f);
    EXPECT_TRUE(notice.activeSelf()) << "no connection within 5 s";
    // Delivered by hand because the listener was removed above. It comes after the notice is
    // already up, and still has to load the menu.
    m->OnConnectedToMaster();
    EXPECT_TRUE(m->hasLoadedScene);
    t.Frame();
    EXPECT_EQ(t.ActiveScene(), "SampleMainMenuScene");
}

// One way to spoil the shipped file: `from` must occur in it character for character, `to`
// replaces it, and `field` is the text the error message has to contain.
struct BadContent {
    const char* name;
    const char* from;
    const char* to;
    const char* field;
};

class OnlineContentErrors : public ::testing::TestWithParam<BadContent> {};

TEST_P(OnlineContentErrors, NameTheFieldThatIsWrong) {
    std::ifstream in(std::string(SWINGSHOT_SOURCE_DIR) + "/assets/online.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this check, a reformatted online.json would be passed on unspoiled and the failure
    // would point at the loader instead of the search text.
    const size_t at = text.find(GetParam().from);
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    TempDir dir;
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before Load reads it.
    std::ofstream(dir.path() / "online.json") << text;
    try {
        OnlineContent::Load(dir.path() / "online.json");
        FAIL() << "accepted " << GetParam().to;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().field), std::string::npos) << e.what();
    }
}

// The cases cover a number below its minimum, an empty string, a missing key, a zero wait and two
// wrong types. Renaming "gameOver" to "over" is what makes that key missing. Nested fields are
// expected with their full path, such as scenes.gameOver. The names become part of the test names,
// so they must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnlineContentErrors,
    ::testing::Values(BadContent{"OnePlayer", "\"maxPlayers\": 2", "\"maxPlayers\": 1", "maxPlayers"},
                      BadContent{"NoGameVersion", "\"gameVersion\": \"1.0\"", "\"gameVersion\": \"\"", "gameVersion"},
                      BadContent{"MissingScene", "\"gameOver\": \"GameOverScene\"", "\"over\": \"GameOverScene\"", "scenes.gameOver"},
                      BadContent{"ZeroWait", "\"maxWaitTime\": 15", "\"maxWaitTime\": 0", "matchmaking.maxWaitTime"},
                      BadContent{"BudgetAsText", "\"rejoinBudget\": 10", "\"rejoinBudget\": \"10\"", "connectionMonitor.rejoinBudget"},
                      BadContent{"RetryAsNumber", "\"shouldTryToReconnect\": true", "\"shouldTryToReconnect\": 1",
                                 "connectionMonitor.shouldTryToReconnect"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OnlineContent, TheShippedFileLoads) {
    const OnlineContent c = OnlineContent::Load(std::string(SWINGSHOT_SOURCE_DIR) + "/assets/online.json");
    EXPECT_EQ(c.maxPlayers, 2);
    EXPECT_FLOAT_EQ(c.matchmakingMaxWaitTime, 15);
    EXPECT_FLOAT_EQ(c.matchFoundDelay, 2);
    EXPECT_FLOAT_EQ(c.rejoinBudget, 10);
    EXPECT_FLOAT_EQ(c.startupMaxWaitTime, 5);
}

}  // namespace

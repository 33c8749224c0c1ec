// The matchmaking screen as the app opens it when it starts there: the skin catalogue wakes with the
// scene being built, so the golfers are made once it is up.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "golfers/GolferRig.h"
#include "golfers/SkinLoader.h"
#include "online/MatchmakingScreen.h"
#include "online/OnlineTestSupport.h"
#include "online/PlayerDisplay.h"
#include "shop/SkinManager.h"

using namespace swingshot;

namespace {

TEST(MatchmakingScreen, BothDisplaysShowAGolferOnTheirSideOfTheStage) {
    online_tests::OnlineEngine t;
    t.engine().scenes().Register("Lobby", [](engine::Scene& scene) {
        scene.CreateObject("SkinManager").AddComponent<SkinManager>(DefaultSkinTemplates());
        BuildMatchmakingScreen(scene);
    });
    t.engine().scenes().LoadScene("Lobby");
    t.Frame();
    const std::vector<PlayerDisplay*> displays = t.engine().scenes().activeScene().FindObjectsOfType<PlayerDisplay>();
    ASSERT_EQ(displays.size(), 2u);
    float localX = 0, opponentX = 0;
    for (PlayerDisplay* d : displays) {
        ASSERT_TRUE(d->skin) << d->gameObject().name << " has no golfer";
        EXPECT_TRUE(d->skin->gameObject().activeInHierarchy());
        (d->gameObject().name == "LocalDisplay" ? localX : opponentX) = d->skin->transform().position().x;
    }
    // The camera looks down -z: the player stands on the left (+x), over their plate.
    EXPECT_GT(localX - opponentX, 1.0f);
}

}  // namespace

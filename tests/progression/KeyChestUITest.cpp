/*
 * Checks the menu widget that shows collected keys and turns into a pulsing open button at three.
 * Keys are added through ChestServices before the widget is built and gets its first frame.
 * Opening spends the keys and asks SceneFlow for the chest scene; one test only reads the recorded
 * name, while another loads real scenes to follow the count there and back. The last test leaves
 * the key manager out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "kit/SceneFlow.h"
#include "kit/ui/Layout.h"
#include "progression/Chest.h"
#include "progression/ChestFixture.h"
#include "progression/ChestScreen.h"
#include "progression/KeyChestUI.h"
#include "progression/KeyManager.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using engine::Vec2;
using swingshot::KeyChestUI;
using testing_support::ChestServices;
using testing_support::TestEngine;

namespace {

// Builds without running a frame, so it can also serve as the builder of a registered scene.
KeyChestUI& BuildWidget(engine::Scene& scene) {
    engine::Transform& top = swingshot::ui::Canvas(scene, "Menu").transform();
    return KeyChestUI::Build(top, swingshot::ui::Place::At(Vec2(1, 0.5f), Vec2(-78, 60), Vec2(136, 110)));
}

KeyChestUI& MenuWidget(TestEngine& t) {
    KeyChestUI& w = BuildWidget(t.scene());
    t.Frame();
    return w;
}

// Counts the lit keys and also fails the calling test if a key is neither white nor black, so a
// half-tinted key cannot pass as unlit.
int WhiteKeys(const KeyChestUI& w) {
    int n = 0;
    for (const engine::Image* key : w.keys) {
        if (key->color == engine::Color::White()) {
            ++n;
        } else {
            EXPECT_EQ(key->color, engine::Color::Black());
        }
    }
    return n;
}

class KeyChestUIKeys : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(KeyChestUIKeys, ShowsThatManyKeysLitAndNoOpenButton) {
    TestEngine t;
    ChestServices services(t);
    services.keys->AddKeys(GetParam());
    KeyChestUI& w = MenuWidget(t);
    ASSERT_EQ(w.keys.size(), 3u);
    EXPECT_EQ(WhiteKeys(w), GetParam());
    EXPECT_TRUE(w.keyOverlay->activeSelf());
    EXPECT_FALSE(w.openOverlay->activeSelf());
    EXPECT_FALSE(w.pulseSeq());
}

// Three keys are left out because they swap the overlays, which the next test covers.
INSTANTIATE_TEST_SUITE_P(Held, KeyChestUIKeys, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Keys"; });

TEST(KeyChestUI, ThreeKeysTurnItIntoAnOpenButtonThatPulsesWithoutEnd) {
    TestEngine t;
    ChestServices services(t);
    services.keys->AddKeys(3);
    KeyChestUI& w = MenuWidget(t);
    EXPECT_FALSE(w.keyOverlay->activeSelf());
    ASSERT_TRUE(w.openOverlay->activeSelf());
    engine::Transform& button = w.openOverlay->transform();
    // Out to 1.08 in 0.8 s, back to 1 by 1.6 s, and again.
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass samples the two turning points of a 1.6 s cycle, so a pulse that stopped after
        // one cycle would fail on the second pass.
        t.Seconds(0.8f);
        EXPECT_NEAR(button.localScale().x, 1.08f, 0.005f) << pass;
        t.Seconds(0.8f);
        EXPECT_NEAR(button.localScale().x, 1.0f, 0.005f) << pass;
    }
    // Halfway through the outward move the scale must lie strictly between its ends, which shows
    // that it glides rather than jumps.
    t.Seconds(0.4f);
    EXPECT_GT(button.localScale().x, 1.01f);
    EXPECT_LT(button.localScale().x, 1.07f);
}

TEST(KeyChestUI, OpenFadesToTheChestAndSpendsTheKeys) {
    TestEngine t;
    ChestServices services(t);
    services.keys->AddKeys(3);
    KeyChestUI& w = MenuWidget(t);
    w.Open();
    EXPECT_EQ(services.fades, std::vector<std::string>{"ChestScene"});
    EXPECT_EQ(services.keys->numKeys(), 0);
    // The default of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("numKeys", -1), 0);
}

TEST(KeyChestUI, KeysStaySpentWhenTheChestIsLeftBeforeAnyOpening) {
    TestEngine t;
    ChestServices services(t);
    auto& scenes = t.engine().scenes();
    scenes.Register("Menu", [](engine::Scene& scene) { BuildWidget(scene); });
    scenes.Register("ChestScene", swingshot::BuildChestScreen);
    // Open now really loads the scene it names, so the chest screen is built and gets its chance
    // to touch the key count.
    swingshot::SceneFlow::defaultTransition = [&scenes](const std::string& name) { scenes.LoadScene(name); };
    services.keys->AddKeys(3);
    ASSERT_TRUE(scenes.LoadScene("Menu"));
    t.Frame(2);
    KeyChestUI* w = t.scene().FindObjectOfType<KeyChestUI>();
    ASSERT_NE(w, nullptr);
    w->Open();
    t.Frame(3);
    ASSERT_NE(t.scene().FindObjectOfType<swingshot::Chest>(), nullptr) << "Open did not reach the chest";
    // Straight back (the settings' Home), nothing opened.
    ASSERT_TRUE(scenes.LoadScene("Menu"));
    t.Frame(3);
    // The keys were spent on the way in, so leaving without opening anything brings back neither
    // keys nor coins.
    EXPECT_EQ(services.keys->numKeys(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("numKeys", -1), 0);
    EXPECT_EQ(services.profile->coins(), 0);
    // Looked up again because the earlier pointer belonged to the first menu scene, which has been
    // replaced since.
    w = t.scene().FindObjectOfType<KeyChestUI>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WhiteKeys(*w), 0);
    EXPECT_FALSE(w->openOverlay->activeSelf());
}

TEST(KeyChestUI, WithoutTheKeyManagerItFailsLoudly) {
    TestEngine t;
    engine::Transform& top = swingshot::ui::Canvas(t.scene(), "Menu").transform();
    KeyChestUI& w = KeyChestUI::Build(top, swingshot::ui::Place::At(Vec2(0.5f), Vec2(0), Vec2(100)));
    // Setup is called directly, so the exception reaches this check without a frame in between. No
    // ChestServices exist here, hence no key manager.
    EXPECT_THROW(w.Setup(), std::logic_error);
}

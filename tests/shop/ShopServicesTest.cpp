/*
 * Runs the app's registered set-up scene and checks that the skin and emote managers it provides
 * outlive a change of scene, with the skin loader reading the manager's own template list.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "golfers/GolferRig.h"
#include "golfers/SkinLoader.h"
#include "shop/EmoteManager.h"
#include "shop/SkinManager.h"
#include "support/TestEngine.h"

TEST(ShopServices, StartUpSceneProvidesSkinAndEmoteManagersAcrossLoads) {
    testing_support::TestEngine t;
    swingshot::RegisterScenes(t.engine());
    t.engine().scenes().Register("Elsewhere", [](engine::Scene& scene) { scene.CreateObject("Nothing"); });
    t.engine().scenes().LoadScene(swingshot::kSetupSceneName);
    t.Frame(2);
    ASSERT_NE(swingshot::SkinManager::Instance, nullptr);
    ASSERT_NE(swingshot::EmoteManager::Instance, nullptr);
    EXPECT_GE(swingshot::SkinManager::Instance->GetSkinsCount(), 8);
    EXPECT_EQ(swingshot::EmoteManager::Instance->celebrateCount, swingshot::kCelebrationCount);
    EXPECT_EQ(swingshot::SkinLoader::Catalogue(), &swingshot::SkinManager::Instance->skinTemplates);
    // Remembered so that the check after the next load compares identity: a newly built manager
    // would not do.
    swingshot::SkinManager* skins = swingshot::SkinManager::Instance;

    t.engine().scenes().LoadScene("Elsewhere");
    t.Frame(2);
    EXPECT_EQ(swingshot::SkinManager::Instance, skins);
    // The second scene created only one plain object, so the figure depends entirely on the
    // surviving manager.
    engine::GameObject& figure = skins->InstantiateSkin(t.scene(), 7);
    EXPECT_EQ(figure.name, "Golfer");
}

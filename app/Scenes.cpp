/*
 * Registers the program's scenes by name, each with a function that builds it when the scene is
 * loaded, and installs the scene-change hooks. Several builders first call EnsureGameServices, so
 * that the services are there before the screen itself is built.
 */
#include "app/App.h"
#include "app/DemoScene.h"
#include "app/GameOverScreen.h"
#include "app/GameServices.h"
#include "app/MainMenuScreen.h"
#include "app/ProblemScene.h"
#include "app/SceneFlowHooks.h"
#include "app/Setup.h"
#include "app/TutorialScene.h"
#include "app/UiKitGallery.h"
#include "kit/Assets.h"
#include "kit/SceneNames.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "match/GameScene.h"
#include "online/OnlineScenes.h"
#include "online/PrivateRoomScreen.h"
#include "progression/ChestScreen.h"
#include "progression/DeckScreen.h"
#include "progression/PlayerProfile.h"
#include "app/ShopScene.h"
#include "shop/SkinsScreen.h"

namespace swingshot {

void RegisterScenes(engine::Engine& eng) {
    eng.scenes().Register(kSetupSceneName, [](engine::Scene& scene) {
        // The services outlive this scene; a later visit must not make a second profile.
        if (!PlayerProfile::Instance) CreateGameServices(scene, AssetsDir());
        // Added after the services, so that they are created before the Setup component comes into
        // being.
        scene.CreateObject("Setup").AddComponent<Setup>();
    });
    RegisterMatchScenes(eng);
    eng.scenes().Register(scenes::kTutorial, BuildTutorialScene);
    eng.scenes().Register(scenes::kMainMenu, BuildMainMenuScreen);
    RegisterShopScene(eng);
    eng.scenes().Register(scenes::kSkins, [](engine::Scene& scene) { EnsureGameServices(scene, AssetsDir()); BuildSkinsScreen(scene); });
    eng.scenes().Register(scenes::kChest, [](engine::Scene& s) { EnsureGameServices(s, AssetsDir()); BuildChestScreen(s); });
    RegisterGameOverScenes(eng);
    eng.scenes().Register(scenes::kDeck, [](engine::Scene& scene) {
        EnsureGameServices(scene, AssetsDir());
        BuildDeckScreen(scene);
    });
    RegisterDemoScene(eng);
    eng.scenes().Register(kUiKitGallerySceneName, BuildUiKitGallery);
    // Listens for refused loads on the scene manager as a whole, so it covers scenes registered
    // before and after this call alike.
    RegisterProblemScene(eng);
    InstallSceneFlowHooks();
    // The service step is only passed along here; nothing is created until the callback is called
    // with a scene.
    RegisterOnlineScenes(eng, [](engine::Scene& scene) { EnsureGameServices(scene, AssetsDir()); });
    eng.scenes().Register(scenes::kPrivateRoom, [](engine::Scene& s) { EnsureGameServices(s, AssetsDir()); BuildPrivateRoomScreen(s); });
}

}  // namespace swingshot

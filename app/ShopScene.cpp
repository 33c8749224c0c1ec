/*
 * Loads the shop clock's offset, then registers the shop scene with a builder that ensures the
 * game services before it builds the screen.
 */
#include "app/ShopScene.h"

#include "app/GameServices.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "kit/Assets.h"
#include "kit/SceneNames.h"
#include "shop/LocalClock.h"
#include "shop/ShopScreen.h"

namespace swingshot {

void RegisterShopScene(engine::Engine& engine) {
    ShopClock::LoadOffsetFromEnvironment();
    engine.scenes().Register(scenes::kShop, [](engine::Scene& scene) {
        EnsureGameServices(scene, AssetsDir());
        BuildShopScreen(scene, AssetsDir());
    });
}

}  // namespace swingshot

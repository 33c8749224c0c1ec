#pragma once

namespace engine {
class Engine;
}

namespace swingshot {

/// Registers "ShopScene" and gives the shop the app's fade transition for its changes of scene.
void RegisterShopScene(engine::Engine& engine);

}  // namespace swingshot

#pragma once
#include <filesystem>

#include "engine/core/Math.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace swingshot {

/// The shop ("ShopScene"): the coin and gem counters and Back along the top, the rotating offer
/// with its countdown, and the fixed offer in a scrolling grid, every skin and emote shown by a
/// live 3D preview. Items, prices and groups come from assets/shop.json. Needs the PlayerProfile
/// and the SkinManager.
void BuildShopScreen(engine::Scene& scene, const std::filesystem::path& assetsDir);

/// The coin and gem counters of a menu screen, side by side with their top-right corner at
/// `topRight` from the top-right corner of `top` (a 540 × 960 canvas); a tap on either opens the
/// shop.
void BuildCurrencyCounters(engine::Transform& top, engine::Vec2 topRight);

}  // namespace swingshot

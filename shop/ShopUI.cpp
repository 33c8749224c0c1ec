/*
 * Checks on Start that each skin and emote on sale exists in the game, and leaves for the main
 * menu on Back. The first index out of range throws, naming the shop item's object, so bad content
 * shows up when the shop starts and not when a player buys.
 */
#include "shop/ShopUI.h"

#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "kit/SceneNames.h"
#include "shop/EmoteManager.h"
#include "shop/EmoteShopItem.h"
#include "shop/SkinManager.h"
#include "shop/SkinShopItem.h"
#include "kit/SceneFlow.h"

namespace swingshot {

void ShopUI::Start() {
    const engine::Scene& scene = gameObject().scene();
    // Without a manager the count is 0, so any skin item throws; with 8 skins, 0 to 7 pass and 8
    // throws.
    const int skins = SkinManager::Instance ? SkinManager::Instance->GetSkinsCount() : 0;
    for (const SkinShopItem* item : scene.FindObjectsOfType<SkinShopItem>(true)) {
        if (item->skinIdx < 0 || item->skinIdx >= skins) {
            throw std::runtime_error("shop item " + item->gameObject().name + " sells skin " + std::to_string(item->skinIdx) +
                                     ", which the game does not have");
        }
    }
    const int emotes = EmoteManager::Instance ? EmoteManager::Instance->celebrateCount : 0;
    for (const EmoteShopItem* item : scene.FindObjectsOfType<EmoteShopItem>(true)) {
        if (item->emoteIdx < 0 || item->emoteIdx >= emotes) {
            throw std::runtime_error("shop item " + item->gameObject().name + " sells emote " + std::to_string(item->emoteIdx) +
                                     ", which the game does not have");
        }
    }
}

void ShopUI::Back() { SceneFlow::DefaultTransition(scenes::kMainMenu); }

}  // namespace swingshot

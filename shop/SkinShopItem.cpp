/*
 * Sells one skin: DeliverInStore writes the ownership key within the purchase, and Delivered then
 * updates the live SkinManager. The preview figure is built only when the template's callback is
 * run.
 */
#include "shop/SkinShopItem.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "shop/SkinManager.h"

namespace swingshot {

namespace {
SkinManager& SkinCollection() {
    if (!SkinManager::Instance) throw std::logic_error("SkinShopItem needs the SkinManager");
    return *SkinManager::Instance;
}
}  // namespace

engine::ObjectTemplate SkinShopItem::GetGOToRend() const {
    const int index = skinIdx;
    // The index is copied, so the callback does not depend on this item still existing.
    return engine::ObjectTemplate("SkinPreview" + std::to_string(index), [index](engine::Scene& scene) -> engine::GameObject& {
        return SkinCollection().InstantiateSkin(scene, index);
    });
}

void SkinShopItem::DeliverInStore(engine::Preferences::Transaction& store) {
    if (skinIdx < 0 || skinIdx >= SkinCollection().GetSkinsCount()) {
        throw std::out_of_range("SkinShopItem " + gameObject().name + ": no skin " + std::to_string(skinIdx));
    }
    // Must spell the key exactly as SkinManager's UnlockKey does, or the next Awake would not find
    // the skin owned.
    store.SetInt("skin" + std::to_string(skinIdx) + "Unlocked", 1);
}

void SkinShopItem::Delivered() {
    engine::Log::Info("unlock skin: " + std::to_string(skinIdx));
    SkinCollection().Unlock(skinIdx);
}

}  // namespace swingshot

/*
 * Finds each golfer's SkinLoader through its animation control, loads a skin by index into it and
 * then repaints the player colour. Start handles the local golfer first with the manager's
 * selected index, then draws an index for each other golfer in list order. The indices are kept so
 * that the accessors can report them afterwards.
 */
#include "match/GolferSkins.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "golfers/HumanoidAnimationControl.h"
#include "golfers/PlayerController.h"
#include "golfers/Skin.h"
#include "golfers/SkinLoader.h"
#include "shop/SkinManager.h"

namespace swingshot {

namespace {
void Dress(PlayerController& golfer, int skinIndex) {
    const HumanoidAnimationControl* animation = golfer.humanoidAnimationControl;
    SkinLoader* loader = animation && animation->skin ? animation->skin->GetComponent<SkinLoader>() : nullptr;
    if (!loader) throw std::logic_error("GolferSkins: golfer '" + golfer.gameObject().name + "' has no SkinLoader");
    loader->LoadSkin(skinIndex);
    golfer.UpdatePlayerColor();
}
}  // namespace

void GolferSkins::Start() {
    if (!SkinManager::Instance) throw std::logic_error("GolferSkins needs the SkinManager");
    if (!localGolfer) throw std::logic_error("GolferSkins needs the local golfer");
    SkinManager& skins = *SkinManager::Instance;
    localSkin_ = skins.skinIndex;
    Dress(*localGolfer, localSkin_);
    engine::Log::Info("match: local golfer wears skin " + std::to_string(localSkin_) + " (" +
                      skins.skinTemplates.at(static_cast<size_t>(localSkin_)).look().name + ")");
    otherSkins_.clear();
    for (PlayerController* golfer : otherGolfers) {
        // One draw per golfer from the seeded generator: another order of otherGolfers gives
        // different outfits for the same seed.
        const int index = skins.GetRandomSkinIndex(true);
        Dress(*golfer, index);
        otherSkins_.push_back(index);
    }
}

}  // namespace swingshot

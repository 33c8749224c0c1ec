#include "match/GolferSkins.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "golfers/SkinLoader.h"
#include "shop/SkinManager.h"

namespace swingshot {

void GolferSkins::Start() {
    if (!SkinManager::Instance) throw std::logic_error("GolferSkins needs the SkinManager");
    if (!localGolfer) throw std::logic_error("GolferSkins needs the local golfer");
    SkinManager& skins = *SkinManager::Instance;
    localSkin_ = skins.skinIndex;
    localGolfer->LoadSkin(localSkin_);
    engine::Log::Info("match: local golfer wears skin " + std::to_string(localSkin_) + " (" +
                      skins.skinTemplates.at(static_cast<size_t>(localSkin_)).look().name + ")");
    otherSkins_.clear();
    for (SkinLoader* golfer : otherGolfers) {
        const int index = skins.GetRandomSkinIndex(true);
        golfer->LoadSkin(index);
        otherSkins_.push_back(index);
    }
}

}  // namespace swingshot

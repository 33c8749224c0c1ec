/*
 * Builds the two figures that stand beside the result and hands them over to the screen. Start
 * reads both roster entries, and PlaceGolfer makes each figure under this object, turns it and
 * loads its skin. The returned figures go into the screen's scale lists, which GameOverUI reads
 * when it reveals a win or a loss, so they have to be in place by then.
 */
#include "match/GameOverStage.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "golfers/SkinLoader.h"
#include "kit/GameInfo.h"
#include "match/GameOverUI.h"
#include "shop/SkinManager.h"

namespace swingshot {

namespace {
// Turned a little towards each other, as if squaring up.
constexpr float kTurnInDegrees = 20.0f;
}  // namespace

void GameOverStage::Start() {
    if (!screen) throw std::logic_error("GameOverStage needs its screen");
    if (!SkinManager::Instance) throw std::logic_error("GameOverStage needs the SkinManager");
    const auto local = GameInfo::GetLocalPlayerInfo();
    const auto opponent = GameInfo::GetOpponentPlayerInfo(0);
    if (!local || !opponent) return;
    screen->localScaleGOs.push_back(&PlaceGolfer("LocalGolfer", local->skinIndex, -golferX));
    screen->opponentScaleGOs.push_back(&PlaceGolfer("OpponentGolfer", opponent->skinIndex, golferX));
}

// A skin the catalogue does not have is the other player's data, not ours to trust.
engine::GameObject& GameOverStage::PlaceGolfer(const char* name, int skinIndex, float x) {
    SkinManager& skins = *SkinManager::Instance;
    if (skinIndex < 0 || skinIndex >= skins.GetSkinsCount()) {
        engine::Log::Error("game over: " + std::string(name) + " has skin " + std::to_string(skinIndex) +
                           ", which is no skin; showing the first");
        skinIndex = 0;
    }
    // Both golfers start from template 0 whatever their skin; the index only matters to LoadSkin
    // below.
    engine::GameObject& golfer = skins.skinTemplates.at(0).Instantiate(gameObject().scene());
    golfer.name = name;
    golfer.transform().SetParent(&transform(), false);
    golfer.transform().SetLocalPosition(engine::Vec3(x, 0, 0));
    // The sign of x picks the turn: the left golfer at -1 gets a yaw of 200 degrees, the right one
    // at 1 gets 160.
    golfer.transform().SetLocalEulerAngles(engine::Vec3(0, 180 + (x < 0 ? kTurnInDegrees : -kTurnInDegrees), 0));
    SkinLoader* loader = golfer.GetComponent<SkinLoader>();
    if (!loader) throw std::logic_error("GameOverStage: the golfer figure has no SkinLoader");
    loader->LoadSkin(skinIndex);
    return golfer;
}

}  // namespace swingshot

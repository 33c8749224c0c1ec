/*
 * Fakes a finished two-player match in the shared GameInfo and then opens the game-over scene
 * through the usual transition. The builder sets up the services and one object, whose Start does
 * the work and needs PlayerProfile::Instance by then.
 */
#include "app/GameOverRehearsal.h"

#include <cstdlib>
#include <stdexcept>

#include "app/GameServices.h"
#include "app/SceneTransitions.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "kit/Assets.h"
#include "kit/GameInfo.h"
#include "kit/SceneNames.h"
#include "progression/PlayerProfile.h"
#include "shop/SkinManager.h"

namespace swingshot {

namespace {
constexpr const char* kLocalID = "rehearsal-local";
constexpr const char* kOpponentID = "bot1";
constexpr int32_t kOpponentTrophies = 14;
constexpr int32_t kOpponentSkin = 1;
}  // namespace

void GameOverRehearsal::Start() {
    // Checked before GameInfo::Reset, so a bad value leaves the present roster untouched.
    if (outcome != "win" && outcome != "loss" && outcome != "draw" && outcome != "none") {
        throw std::invalid_argument("GameOverRehearsal: outcome '" + outcome + "' is none of win, loss, draw, none");
    }
    const PlayerProfile& profile = *PlayerProfile::Instance;
    const int skin = SkinManager::Instance ? SkinManager::Instance->skinIndex : 0;
    GameInfo::Reset();
    GameInfo::PlayerInRoom(kLocalID, profile.nickname(), skin, PlayerType::Local, profile.numTrophies());
    GameInfo::PlayerInRoom(kOpponentID, "Rival Rory", kOpponentSkin,
                           outcome == "draw" ? PlayerType::None : PlayerType::OpponentBot, kOpponentTrophies);
    // Scores follow the win alone: loss, draw and none share 17.0 against 42.5, so the reported
    // winner tells them apart.
    const bool localAhead = outcome == "win";
    GameInfo::UpdatePlayerScore(kLocalID, localAhead ? 42.5f : 17.0f);
    GameInfo::UpdatePlayerScore(kOpponentID, localAhead ? 17.0f : 42.5f);
    if (outcome == "win") GameInfo::ReportWinner(kLocalID);
    if (outcome == "loss" || outcome == "draw") GameInfo::ReportWinner(kOpponentID);
    engine::Log::Info("game over rehearsal: " + outcome + ", result " + GameInfo::ResultID());
    // Comes last because the game-over builder reads the roster and winner from GameInfo while it
    // builds.
    SceneTransitions::Instance().DefaultTransition(scenes::kGameOver);
}

void BuildGameOverRehearsal(engine::Scene& scene) {
    EnsureGameServices(scene, AssetsDir());
    const char* env = std::getenv("SWINGSHOT_GAME_OVER");
    // Unset and empty both mean "win"; other text is passed on and checked in Start.
    scene.CreateObject("Rehearsal").AddComponent<GameOverRehearsal>().outcome = env && *env ? env : "win";
}

}  // namespace swingshot

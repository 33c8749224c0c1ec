/*
 * Picks the scene that follows start-up from a stored flag and loads it if it is registered;
 * otherwise the start-up scene stays.
 */
#include "app/Setup.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/Preferences.h"

namespace swingshot {

void Setup::Start() {
    auto& eng = engine::Engine::Current();
    eng.clock().targetFrameRate = 60;
    const bool tutorialDone = engine::PlayerPrefs::GetInt("tutorialCompleted", 0) != 0;
    std::string next = tutorialDone ? "GameScene" : "TutorialScene";
    // The fallback leaves the flag unset, so a later start still picks the tutorial once that
    // scene is registered.
    if (!tutorialDone && !eng.scenes().IsRegistered(next)) {
        engine::Log::Info("start-up: the tutorial is not part of this build yet; going to GameScene");
        next = "GameScene";
    }
    if (!eng.scenes().IsRegistered(next)) {
        engine::Log::Error("start-up: scene '" + next + "' is not part of this build; staying in the start-up scene");
        return;
    }
    eng.scenes().LoadScene(next);
}

}  // namespace swingshot

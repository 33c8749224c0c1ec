/*
 * Chooses a course index in Awake, then instantiates that course on request. Shared draws, when
 * seeded, decide both the index and the greens; otherwise ChooseCourse uses the play history.
 * LoadMap spawns at once if nothing is loaded, else only after the old course has finished
 * sinking.
 */
#include "course/MapManager.h"

#include <stdexcept>
#include <string>

#include "course/Map.h"
#include "course/PhysicsProjector.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

namespace swingshot {

int MapManager::lastIdx = -1;

int ChooseCourse(bool firstMatch, int lastIdx, int count) {
    if (count <= 0) throw std::invalid_argument("ChooseCourse: no course to choose from");
    int index = firstMatch ? 0 : engine::Random::RangeI(0, count);
    // With 4 courses and lastIdx 3, a draw of 3 wraps to 0. A single course simply repeats, as (0
    // + 1) % 1 is 0.
    if (index == lastIdx) index = (index + 1) % count;
    return index;
}

void MapManager::ShareDraws(uint64_t seed) { sharedDraws_.emplace(seed); }

void MapManager::Awake() {
    if (mapTemplates.empty()) return;  // LoadMap reports it.
    if (sharedDraws_) {
        // Takes the first shared draw; the greens continue the same sequence, so this order must
        // match on every client.
        mapIndex = sharedDraws_->Range(0, static_cast<int>(mapTemplates.size()));
        lastIdx = mapIndex;
        engine::Log::Info("course " + std::to_string(mapIndex) + " from the room's draws");
        return;
    }
    const int played = gamesPlayed ? gamesPlayed() : 0;
    engine::Log::Info("gamesPlayed: " + std::to_string(played));
    mapIndex = ChooseCourse(firstMatchOnFirstCourse && played == 0, lastIdx, static_cast<int>(mapTemplates.size()));
    lastIdx = mapIndex;
}

void MapManager::LoadMap() {
    if (mapTemplates.empty())
        throw std::logic_error("MapManager '" + gameObject().name + "' has no course templates");
    if (!currentMap) {
        SpawnMap();
        return;
    }
    currentMap->ScaleOutGreens();
    currentMap->HideBeamParticles();
    Map* old = currentMap;
    // Until this completes, currentMap still points to the sinking course.
    engine::Tweens::Move(old->transform(), engine::Vec3(0, -30, 0), 1.5f)->OnComplete([this, old] {
        engine::Destroy(&old->gameObject());
        SpawnMap();
    });
}

void MapManager::SpawnMap() {
    engine::GameObject& course =
        mapTemplates[mapIndex].Instantiate(gameObject().scene(), engine::Vec3(0), engine::Quat(1, 0, 0, 0));
    currentMap = course.GetComponent<Map>();
    if (!currentMap)
        throw std::logic_error("course template '" + mapTemplates[mapIndex].name() + "' holds no Map");
    // Template and draws must be set before the calls below: SetupGreens reads the draws, and the
    // projector copies the course from sourceTemplate.
    currentMap->sourceTemplate = mapTemplates[mapIndex];
    currentMap->greenDraws = sharedDraws_ ? &*sharedDraws_ : nullptr;
    currentMap->SetupGreens();
    if (PhysicsProjector::instance) PhysicsProjector::instance->SetCurrLevel(*currentMap);
}

}  // namespace swingshot

#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace swingshot {

class Map;

/// Picks the match's course among its templates and loads it.
/// The course of a match: course 0 for the player's first match ever, else one of the `count`
/// courses drawn at random, never the previous match's `lastIdx` (the next one instead).
int ChooseCourse(int gamesPlayed, int lastIdx, int count);

class MapManager : public engine::Component {
public:
    /// The courses that can be played, each holding a Map. Scene data.
    std::vector<engine::ObjectTemplate> mapTemplates;
    /// The loaded course.
    Map* currentMap = nullptr;
    /// Index into `mapTemplates` of this match's course.
    int mapIndex = 0;
    /// Course index of the previous match in this run of the app; -1 before the first.
    static int lastIdx;
    /// Matches the player has finished before this one, read in Awake; the first match ever plays
    /// course 0. Scene data (the game scene asks the profile); none counts as no match played.
    std::function<int()> gamesPlayed;

    /// Chooses `mapIndex` with ChooseCourse.
    void Awake() override;

    /// Loads the course of `mapIndex`; a loaded course first sinks away and is destroyed.
    void LoadMap();
    Map* GetCurrMap() const { return currentMap; }

private:
    void SpawnMap();
};

}  // namespace swingshot

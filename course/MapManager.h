#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace swingshot {

class Map;

/// Picks the match's course among its templates and loads it.
/// The course of a match: course 0 for a player's first match ever (`firstMatch`), else one of the
/// `count` courses drawn at random, never the previous match's `lastIdx` (the next one instead).
int ChooseCourse(bool firstMatch, int lastIdx, int count);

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

    /// A player's first match ever plays course 0 (the gentlest). A match of bots alone has no such
    /// player: its course comes from the seeded generator like any later match. Scene data.
    bool firstMatchOnFirstCourse = true;

    /// The match is played in an online room: its course and every round's greens are drawn from
    /// `seed`, which every client of the room derives alike, instead of from this device's
    /// generator and history (first match, previous course). Called before Awake.
    void ShareDraws(uint64_t seed);
    bool drawsShared() const { return sharedDraws_.has_value(); }

    /// Chooses `mapIndex` with ChooseCourse, or from the shared draws.
    void Awake() override;

    /// Loads the course of `mapIndex`; a loaded course first sinks away and is destroyed.
    void LoadMap();
    Map* GetCurrMap() const { return currentMap; }

private:
    void SpawnMap();
    std::optional<engine::Random> sharedDraws_;
};

}  // namespace swingshot

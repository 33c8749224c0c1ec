#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {
class Random;
}

namespace swingshot {

class Green;
class GreenSelector;
class TeeOffArea;

/// One course: its green slots and tee-off areas.
class Map : public engine::Component {
public:
    /// Green slots, scene order. Scene data.
    std::vector<GreenSelector*> greenSelectors;
    /// Tee-off areas, scene order. Scene data.
    std::vector<TeeOffArea*> teeOffAreas;
    /// The template this course was made from; set by MapManager so the shot simulation can
    /// place a copy.
    engine::ObjectTemplate sourceTemplate;
    /// Where the greens are drawn from: the match's shared draws in an online room, so both players
    /// see the same greens every round; null for the app's seeded generator.
    engine::Random* greenDraws = nullptr;

    /// Every slot gets a random green.
    void SetupGreens();
    /// Every slot's green scales out.
    void ScaleOutGreens();
    void HideBeamParticles();
    /// Every slot's green is destroyed and replaced by a new random one.
    void Reset();
    /// A random area with a free pad; null when every pad of the course is taken.
    TeeOffArea* GetAvailableTeeOffArea() const;
    /// A uniformly random area; null without areas.
    TeeOffArea* GetRandomTeeOffArea() const;
    /// The green of a uniformly random slot; null without slots.
    Green* GetRandomGreen() const;
    /// World position of the pin of GetRandomGreen(); zero without greens.
    engine::Vec3 GetRandomTargetPos() const;
    /// The green of the slot with the largest world z; ties keep the earlier slot.
    Green* GetFurthestGreen() const;
    /// The green of the slot nearest to `pos`; ties keep the earlier slot.
    Green* GetClosetGreen(const engine::Vec3& pos) const;

private:
    engine::Random& GreenDraws() const;
};

}  // namespace swingshot

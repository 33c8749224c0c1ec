#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {
class Random;
}

namespace swingshot {

class Green;

/// A green slot of a course: holds one green drawn at random from its templates.
class GreenSelector : public engine::Component {
public:
    /// Templates, each holding a Green. Scene data.
    std::vector<engine::ObjectTemplate> greenTemplates;
    /// The green currently in this slot.
    Green* green = nullptr;
    /// Index into `greenTemplates` of the current green, -1 before the first.
    int greenIndex = -1;

    /// Instantiates a template drawn from `draws` at this slot's world position with identity
    /// rotation.
    void AddRandomGreen(engine::Random& draws);
    /// Instantiates template `index` (replacing the current green); throws std::out_of_range.
    void AddGreen(int index);
};

}  // namespace swingshot

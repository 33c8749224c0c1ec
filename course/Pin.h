#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// A green's pin. The hole's trigger volume (tag "Hole") lies on this object or below it.
class Pin : public engine::Component {
public:
    /// Points for a ball that passes through the hole. Scene data.
    int holeInHolePoints = 0;
};

}  // namespace swingshot

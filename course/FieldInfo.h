#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace swingshot {

/// A grass displacement marker read by the grass effect: the unit sphere or unit cube of its
/// object's local space.
class FieldInfo : public engine::Component {
public:
    enum class DistanceFieldType : int32_t { Sphere = 0, Box = 1 };

    /// Scene data.
    DistanceFieldType distanceField = DistanceFieldType::Sphere;

    DistanceFieldType GetDistanceFieldType() const { return distanceField; }
};

}  // namespace swingshot

#pragma once
#include "engine/scene/Component.h"
#include "kit/GolfClubAttributes.h"

namespace swingshot {

/// The club a golfer carries.
class GolfClub : public engine::Component {
public:
    /// Scene data.
    GolfClubAttributes golfClubAttributes;
};

}  // namespace swingshot

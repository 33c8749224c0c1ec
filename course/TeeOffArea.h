#pragma once
#include <map>
#include <vector>

#include "engine/scene/Component.h"

namespace swingshot {

class GreenSelector;
class GolfBall;
class TeeOff;

/// A group of tee-off pads facing one green slot; golfers placed here aim at its green.
class TeeOffArea : public engine::Component {
public:
    /// The green slot this area faces. Scene data.
    GreenSelector* greenSelector = nullptr;
    /// The pads of this area, scene order. Scene data.
    std::vector<TeeOff*> teeOffs;
    /// Pads taken, by the golfer's transform.
    std::map<const engine::Transform*, TeeOff*> playerTeeOffs;

    /// Some pad is not taken.
    bool HasAvailableTeeOff() const { return GetAvailableTeeOff() != nullptr; }
    /// The first pad of `teeOffs` not taken, or null.
    TeeOff* GetAvailableTeeOff() const;
    /// Puts the golfer on the first free pad (and its ball on the pad's tee); null and no change
    /// when every pad is taken. A golfer already holding a pad here is a programming error.
    TeeOff* AddPlayer(engine::Transform& golfer, GolfBall* ball);
    /// Frees the golfer's pad, if it has one here.
    void RemovePlayer(const engine::Transform& golfer);
};

}  // namespace swingshot

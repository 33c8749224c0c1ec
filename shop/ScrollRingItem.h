#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// Marks a figure on a ScrollRing with the skin or emote index it stands for.
class ScrollRingItem : public engine::Component {
public:
    /// The skin or emote index of the figure. Scene data.
    int itemIndex = 0;
};

}  // namespace swingshot

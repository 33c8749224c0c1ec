#pragma once
#include "progression/CardItem.h"

namespace swingshot {

/// A card whose values stay as they are at every level.
class SampleCardItem : public CardItem {
public:
    /// Keeps the time and damage as set.
    void Upgrade(int32_t level) override;
};

}  // namespace swingshot

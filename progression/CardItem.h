#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Texture.h"
#include "engine/net/NetworkView.h"

namespace swingshot {

/// A card's look and values, on the card's own object: its picture, the time and damage the deck
/// screens show. Told the card's level after loading and after each upgrade, so a kind of card can
/// scale its values with the level.
class CardItem : public engine::NetworkView {
public:
    /// The card's picture. Scene data.
    std::shared_ptr<const engine::Texture> icon;
    /// Shown as the card's time, in seconds. Scene data.
    float spawnTime = 0;
    /// Shown in the info popup. Scene data.
    float damage = 0;

    /// The card is now at `level` (from 1).
    virtual void Upgrade(int32_t level) = 0;
};

}  // namespace swingshot

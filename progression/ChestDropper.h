#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace swingshot {

class ChestItem;

/// Rolls what one opening of a chest gives: a pile of coins, a bundle of copies of one card, or
/// (the skin share, which has no item yet) nothing. Draws from the engine's random numbers; card
/// bundles need DeckManager::Instance.
class ChestDropper : public engine::Component {
public:
    /// Relative weights of the three outcomes, 0 or more, not all 0. Scene data.
    float coinChance = 0;
    float cardChance = 0;
    float skinChance = 0;
    /// The coin item and the card item. Scene data.
    engine::ObjectTemplate chestCoinTemplate;
    engine::ObjectTemplate chestCardTemplate;

    enum class Kind { Coin, Card, None };
    /// One roll, before any item is made.
    struct Roll {
        Kind kind = Kind::None;
        /// Coins (50 to 199) or copies (1 to 9).
        int32_t count = 0;
        /// The card's place in the deck's allCards (card rolls only).
        int32_t cardIndex = -1;
    };

    /// The outcome of a draw `r` in [0, coinChance + cardChance + skinChance].
    Kind KindFor(float r) const;
    /// Draws one outcome with its count and card. Throws std::logic_error for bad weights, or
    /// for a card roll without cards.
    Roll RollDrop() const;
    /// Makes the item of one roll in this object's scene, or returns none for the skin share.
    ChestItem* Drop();

private:
    void CheckChances() const;
};

}  // namespace swingshot

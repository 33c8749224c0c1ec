/*
 * Turns three relative weights into one chest item. RollDrop checks the weights and makes the
 * random draws without touching the scene: first the kind, then the count, then for a card its
 * index. Drop takes that roll, instantiates the matching template in this object's scene and fills
 * in the count and card. Both look the deck up through Deck, which throws when there is no manager
 * or no card.
 */
#include "progression/ChestDropper.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "progression/Card.h"
#include "progression/ChestCard.h"
#include "progression/ChestCoin.h"
#include "progression/DeckManager.h"

namespace swingshot {

namespace {
// The ends are exclusive: the largest draws are 199 coins and 9 copies.
constexpr int32_t kMinCoins = 50, kCoinsEnd = 200;
constexpr int32_t kMinCopies = 1, kCopiesEnd = 10;

// Infinity would pass the comparison alone, so it is ruled out separately.
bool Weight(float w) { return std::isfinite(w) && w >= 0; }

const DeckManager& Deck() {
    if (!DeckManager::Instance || DeckManager::Instance->allCards().empty()) {
        throw std::logic_error("ChestDropper: a card bundle needs the DeckManager and its cards");
    }
    return *DeckManager::Instance;
}

template <typename T>
T& ItemOf(engine::GameObject& o, const char* what) {
    // A template built without the component fails here by name instead of through a null pointer
    // later.
    T* item = o.GetComponent<T>();
    if (!item) throw std::logic_error(std::string("ChestDropper: the ") + what + " template makes no " + what);
    return *item;
}
}  // namespace

void ChestDropper::CheckChances() const {
    if (!Weight(coinChance) || !Weight(cardChance) || !Weight(skinChance) ||
        coinChance + cardChance + skinChance <= 0) {
        throw std::logic_error("ChestDropper: chances must be 0 or more and not all 0 (coin " +
                               std::to_string(coinChance) + ", card " + std::to_string(cardChance) + ", skin " +
                               std::to_string(skinChance) + ")");
    }
}

// The weights lie end to end from 0. With coin 3, card 1 and skin 1, r = 2.9 is a coin, 3 is
// already a card and 4.2 is nothing. A weight of 0 leaves an empty stretch that no r can hit.
ChestDropper::Kind ChestDropper::KindFor(float r) const {
    if (r < coinChance) return Kind::Coin;
    if (r < coinChance + cardChance) return Kind::Card;
    return Kind::None;
}

ChestDropper::Roll ChestDropper::RollDrop() const {
    CheckChances();
    Roll roll;
    roll.kind = KindFor(engine::Random::RangeF(0, coinChance + cardChance + skinChance));
    if (roll.kind == Kind::Coin) {
        roll.count = engine::Random::RangeI(kMinCoins, kCoinsEnd);
    } else if (roll.kind == Kind::Card) {
        // The count first, then the card, as the design draws them.
        roll.count = engine::Random::RangeI(kMinCopies, kCopiesEnd);
        roll.cardIndex = engine::Random::RangeI(0, static_cast<int>(Deck().allCards().size()));
    }
    return roll;
}

ChestItem* ChestDropper::Drop() {
    const Roll roll = RollDrop();
    engine::Scene& scene = gameObject().scene();
    if (roll.kind == Kind::Coin) {
        if (!chestCoinTemplate.valid()) throw std::logic_error("ChestDropper: no coin template");
        ChestCoin& coin = ItemOf<ChestCoin>(chestCoinTemplate.Instantiate(scene), "coin item");
        coin.SetCount(roll.count);
        return &coin;
    }
    if (roll.kind == Kind::Card) {
        if (!chestCardTemplate.valid()) throw std::logic_error("ChestDropper: no card template");
        Card* card = Deck().allCards()[static_cast<size_t>(roll.cardIndex)];
        ChestCard& item = ItemOf<ChestCard>(chestCardTemplate.Instantiate(scene), "card item");
        item.SetupCard(*card);
        item.SetCount(roll.count);
        return &item;
    }
    return nullptr;
}

}  // namespace swingshot

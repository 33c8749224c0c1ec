#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "progression/Card.h"
#include "progression/CardItem.h"
#include "progression/DeckManager.h"
#include "progression/UpgradeTable.h"
#include "support/TestEngine.h"

namespace testing_support {

/// The design's upgrade table with a top level of 20.
inline swingshot::UpgradeTable DesignUpgrades() {
    swingshot::UpgradeTable t;
    t.copies = {2, 4, 10, 20, 50, 100, 200, 400, 800};
    t.coins = {5, 20, 50, 150, 400, 1000, 2000, 4000, 8000};
    t.beyondCopies = 1000;
    t.beyondCoins = 10000;
    t.maxLevel = 20;
    return t;
}

/// A card item that remembers every level it was told.
class RecordingCardItem : public swingshot::CardItem {
public:
    std::vector<int32_t> levels;
    void Upgrade(int32_t level) override { levels.push_back(level); }
};

/// A card named `name` on its own object, not yet loaded.
inline swingshot::Card& MakeCard(TestEngine& t, const std::string& name, bool initiallyUnlocked = true) {
    engine::GameObject& o = t.Create(name);
    auto& item = o.AddComponent<RecordingCardItem>();
    auto& card = o.AddComponent<swingshot::Card>();
    card.cardItem = &item;
    card.intiallyUnlocked = initiallyUnlocked;
    card.upgrades = DesignUpgrades();
    return card;
}

/// The game's cards (Ace, Bolt, Cloud, Drop, Ember, Frost) under a deck owner with a deck of 4, as
/// the start-up scene makes them; the cards named in `locked` start locked. Fill the store first:
/// the owner loads it when it wakes.
inline swingshot::DeckManager& MakeDeck(TestEngine& t, const std::vector<std::string>& locked = {"Frost"}) {
    static const std::vector<std::string> names = {"Ace", "Bolt", "Cloud", "Drop", "Ember", "Frost"};
    engine::GameObject& owner = t.Create("DeckManager");
    std::vector<swingshot::Card*> cards;
    float time = 1;
    for (const std::string& name : names) {
        const bool startsLocked = std::find(locked.begin(), locked.end(), name) != locked.end();
        swingshot::Card& card = MakeCard(t, name, !startsLocked);
        card.cardItem->spawnTime = time++;
        card.cardItem->damage = 10 * time;
        card.description = name + " does something splendid to every ball on the course at once.";
        card.transform().SetParent(&owner.transform(), false);
        cards.push_back(&card);
    }
    return owner.AddComponent<swingshot::DeckManager>(std::move(cards), 4);
}

inline RecordingCardItem& ItemOf(swingshot::Card& card) {
    return static_cast<RecordingCardItem&>(*card.cardItem);
}

}  // namespace testing_support

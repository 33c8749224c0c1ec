#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "progression/CardPicture.h"
#include "progression/UpgradeTable.h"

namespace engine {
class Scene;
}

namespace swingshot {

class DeckManager;

/// Every card of the game and what upgrades cost, as kept in assets/cards.json:
/// {"deckSize": 4, "upgrades": {...}, "cards": [{"name", "description", "spawnTime", "damage",
/// "initiallyUnlocked", "picture": {"shape", "top", "bottom", "ink"}}, ...]}.
struct CardCatalogue {
    struct CardData {
        /// The card's identity in the store and in the saved deck: letters, digits, '-' and '_'.
        std::string name;
        std::string description;
        /// Seconds, shown as the card's time.
        float spawnTime = 0;
        float damage = 0;
        bool initiallyUnlocked = false;
        CardPicture picture;
    };

    /// Cards in the deck; the deck scene has as many slots.
    int32_t deckSize = 4;
    UpgradeTable upgrades;
    /// In collection order; at least `deckSize`, names distinct.
    std::vector<CardData> cards;

    /// Reads and checks a catalogue; throws std::runtime_error naming the file and the field.
    static CardCatalogue LoadFile(const std::filesystem::path& file);
    /// Makes the long-lived deck owner in `scene`: one object per card (a Card with a
    /// SampleCardItem) under a "DeckManager" object that carries the DeckManager.
    DeckManager& CreateDeckManager(engine::Scene& scene) const;
};

}  // namespace swingshot

#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"

namespace swingshot {

class Card;
class CardItem;

/// Every card of the game and the player's deck, kept across scene loads (long-lived singleton).
/// Loads the cards and the deck when created; the deck is saved under "currCards" as the cards'
/// names joined by "," in slot order. Main thread only.
class DeckManager : public engine::Component {
public:
    /// The live deck owner; set when created, cleared when it is destroyed.
    static inline DeckManager* Instance = nullptr;
    /// Preference key of the saved deck.
    static constexpr const char* saveID = "currCards";

    /// `allCards`: every card of the game, in collection order (at least one; they live on this
    /// object's children). `deckSize`: the cards in a deck.
    DeckManager(std::vector<Card*> allCards, int32_t deckSize);
    ~DeckManager() override;

    /// Every card of the game, in collection order.
    const std::vector<Card*>& allCards() const { return allCards_; }
    /// The deck, in slot order; always `deckSize` cards once loaded (repeats possible).
    const std::vector<Card*>& currentCards() const { return currentCards_; }
    int32_t deckSize() const { return deckSize_; }

    /// Becomes Instance, keeps its object across scene loads and loads everything.
    void Awake() override;
    void OnDestroy() override;

    /// The first card named `cardName`, or none.
    Card* FindCard(std::string_view cardName) const;
    /// The card items of the deck, in slot order.
    std::vector<CardItem*> GetCardItems() const;
    /// Makes `cards` the deck and saves it. Throws std::invalid_argument unless it holds
    /// `deckSize` cards of this game.
    void SetDeck(std::vector<Card*> cards);
    /// Writes the deck's names to "currCards".
    void Save() const;
    /// Loads every card, then the saved deck: names that match no card are skipped, a longer
    /// deck is cut to `deckSize`, and missing places are filled with cards drawn at random
    /// (repeats and locked cards allowed). The filled deck is not written back.
    void Load();

private:
    /// Tops the deck up to its size with random cards.
    void FillAtRandom();

    std::vector<Card*> allCards_;
    std::vector<Card*> currentCards_;
    int32_t deckSize_;
    // Its own generator, so filling a deck never shifts the match's random draws.
    engine::Random random_;
    engine::SubscriptionId reloadSubscription_ = 0;
};

}  // namespace swingshot

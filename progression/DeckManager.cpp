/*
 * Holds the game's cards and the current deck, and keeps the deck in the preferences as card names
 * joined by commas. Awake publishes Instance, survives scene changes and calls Load, which runs
 * again whenever the preferences report a reload. Load refreshes the cards, restores the saved
 * names, cuts a deck that is too long and fills one that is too short. SetDeck is the checked way
 * to change the deck and saves it at once.
 */
#include "progression/DeckManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "progression/Card.h"

namespace swingshot {

using engine::PlayerPrefs;

// The random source takes the engine's configured seed, so an engine must be current when this is
// constructed.
DeckManager::DeckManager(std::vector<Card*> allCards, int32_t deckSize)
    : allCards_(std::move(allCards)), deckSize_(deckSize), random_(engine::Engine::Current().config().seed) {
    // The random fill of a deck needs something to draw from.
    if (allCards_.empty()) throw std::invalid_argument("DeckManager needs at least one card");
    if (std::find(allCards_.begin(), allCards_.end(), nullptr) != allCards_.end()) {
        throw std::invalid_argument("DeckManager: a card of the game is missing");
    }
    if (deckSize_ < 1) throw std::invalid_argument("DeckManager: a deck holds at least one card");
}

DeckManager::~DeckManager() {
    // Cleared only if it still points here: a manager whose Awake ran later keeps its place.
    if (Instance == this) Instance = nullptr;
}

void DeckManager::Awake() {
    Instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
    Load();
    // A store that could not be read at start gave defaults; read it again once it answers.
    reloadSubscription_ = engine::Engine::Current().prefs().reloaded.Subscribe([this] { Load(); });
}

void DeckManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // The engine may already be gone at shutdown, and then there is nothing to unsubscribe from.
    if (engine::Engine::HasCurrent())
        engine::Engine::Current().prefs().reloaded.Unsubscribe(reloadSubscription_);
}

Card* DeckManager::FindCard(std::string_view cardName) const {
    for (Card* card : allCards_) {
        if (card->cardName() == cardName) return card;
    }
    return nullptr;
}

std::vector<CardItem*> DeckManager::GetCardItems() const {
    std::vector<CardItem*> items;
    for (const Card* card : currentCards_) items.push_back(card->cardItem);
    return items;
}

// All checks come before the assignment, so a throw leaves the old deck and the saved one
// unchanged. A null card fails the lookup as well, since the constructor keeps nulls out of
// allCards_.
void DeckManager::SetDeck(std::vector<Card*> cards) {
    if (cards.size() != static_cast<size_t>(deckSize_)) {
        throw std::invalid_argument("DeckManager: a deck holds " + std::to_string(deckSize_) +
                                    " cards, not " + std::to_string(cards.size()));
    }
    for (Card* card : cards) {
        if (std::find(allCards_.begin(), allCards_.end(), card) == allCards_.end()) {
            throw std::invalid_argument("DeckManager: the deck names a card that is not one of this game's");
        }
    }
    currentCards_ = std::move(cards);
    Save();
}

// A card's name must not contain a comma, because Load splits the text at each one.
void DeckManager::Save() const {
    std::string names;
    for (const Card* card : currentCards_) {
        if (!names.empty()) names += ',';
        names += card->cardName();
    }
    PlayerPrefs::SetString(saveID, names);
}

void DeckManager::FillAtRandom() {
    // Drawn from the cards not in the deck yet: the deck editor refuses a card twice, so a first
    // deck must not hold one twice either. Only a catalogue smaller than a deck repeats cards.
    while (currentCards_.size() < static_cast<size_t>(deckSize_)) {
        // Worked out afresh for each draw. With 3 cards and an empty deck of 5, the first three
        // draws take each card once and the last two come from the whole catalogue.
        std::vector<Card*> left;
        for (Card* card : allCards_) {
            if (std::find(currentCards_.begin(), currentCards_.end(), card) == currentCards_.end()) left.push_back(card);
        }
        const std::vector<Card*>& from = left.empty() ? allCards_ : left;
        currentCards_.push_back(from[static_cast<size_t>(random_.Range(0, static_cast<int>(from.size())))]);
    }
}

void DeckManager::Load() {
    for (Card* card : allCards_) card->Load();
    const std::string saved = PlayerPrefs::GetString(saveID, "");
    // Without a saved deck the current cards stay, so a reload does not redraw a deck already
    // filled at random.
    if (!saved.empty()) {
        currentCards_.clear();
        size_t start = 0;
        while (start <= saved.size()) {
            // The minimum turns "not found" into the end of the text. For "A,B" the names end at 1
            // and 3; start then becomes 4, past the size of 3, and the loop stops.
            const size_t comma = std::min(saved.find(',', start), saved.size());
            const std::string name = saved.substr(start, comma - start);
            if (Card* card = FindCard(name))
                currentCards_.push_back(card);
            else
                engine::Log::Warning("DeckManager: the saved deck names no card \"" + name + "\"; skipped");
            start = comma + 1;
        }
    }
    if (currentCards_.size() > static_cast<size_t>(deckSize_)) {
        engine::Log::Warning("DeckManager: the saved deck holds more than " + std::to_string(deckSize_) +
                             " cards; cut");
        // Keeps the first names in saved order.
        currentCards_.resize(static_cast<size_t>(deckSize_));
    }
    // Also replaces skipped names. The result stays in memory; Load itself writes nothing to the
    // deck's entry.
    FillAtRandom();
}

}  // namespace swingshot

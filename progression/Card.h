#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "progression/UpgradeTable.h"

namespace swingshot {

class CardItem;

/// Why an upgrade did or did not happen.
enum class UpgradeOutcome { Upgraded, TooFewCopies, TooFewCoins, AtMaxLevel };

/// One card of the collection: its level, the copies held towards the next level and whether the
/// player has it. Its identity is its object's name, which all its preference keys use
/// ("card-lvl-", "card-count-", "unlocked-" + name). Every change is written at once and as one
/// transaction, so a kill never leaves copies spent without the level. Main thread only.
class Card : public engine::Component {
public:
    /// The card's look and values. Scene data.
    CardItem* cardItem = nullptr;
    /// Text of the info popup. Scene data.
    std::string description;
    /// Whether the card is in the collection when nothing is stored. Scene data.
    bool intiallyUnlocked = false;
    /// Copies and coins per level, and the top level. Scene data: a kind of card that should cost
    /// differently gets its own table.
    UpgradeTable upgrades;

    /// Copies held towards the next level; never below 0.
    int32_t cardCount() const { return cardCount_; }
    /// The card is in the player's collection.
    bool unlocked() const { return unlocked_; }
    /// Current level, from 1.
    int32_t level() const { return level_; }
    /// The object's name: the card's identity.
    const std::string& cardName() const;

    /// Copies needed to go up from `lvl`.
    int32_t GetUpgrade(int32_t lvl) const;
    /// Coins needed to go up from `lvl`.
    int32_t GetCost(int32_t lvl) const;
    /// Copies needed to leave the current level.
    int32_t GetNextUpgrade() const { return GetUpgrade(level_); }
    /// Copies the previous level needed.
    int32_t GetPrevUpgrade() const { return GetUpgrade(level_ - 1); }
    /// Coins needed to leave the current level.
    int32_t GetNextUpgradeCost() const { return GetCost(level_); }

    /// Whether an upgrade would go through now with `coins` in hand (what the collection offers).
    UpgradeOutcome CheckUpgrade(int32_t coins) const;
    /// Pays the copies and the coins of the current level and raises the level, all in one
    /// transaction on the store, then tells the card item. Refused, changing nothing, when the
    /// stored copies or the profile's coins fall short or the card is at the top level. Needs
    /// PlayerProfile::Instance.
    UpgradeOutcome Upgrade();
    /// Adds `copies` copies (0 or more) and unlocks the card, in one transaction: what a chest
    /// calls for each card it drops. Throws std::invalid_argument for a negative amount and
    /// std::overflow_error when the count would not fit.
    void Credit(int32_t copies);
    /// Adds `count` copies (0 or more) without unlocking; same errors as Credit.
    void AddCount(int32_t count);
    /// Puts the card in the collection.
    void Unlock();

    /// Reads the three keys (level 1, no copies and `intiallyUnlocked` when absent; a stored
    /// negative count reads as 0, a level below 1 as 1) and tells the card item the level.
    void Load();
    /// Writes level, count and unlocked, in this order, as one transaction.
    void Save();

private:
    void AddCopies(int32_t copies, bool unlock);
    std::string LevelKey() const;
    std::string CountKey() const;
    std::string UnlockedKey() const;

    int32_t cardCount_ = 0;
    bool unlocked_ = false;
    int32_t level_ = 1;
};

}  // namespace swingshot

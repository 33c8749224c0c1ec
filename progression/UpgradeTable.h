#pragma once
#include <cstdint>
#include <vector>

namespace swingshot {

/// What raising a card's level costs, by its current level: copies of the card and coins. Levels
/// past the listed ones cost the `beyond` amounts; `maxLevel` is the top, which no upgrade passes.
/// Read from assets/cards.json ("upgrades").
struct UpgradeTable {
    /// Copies needed to leave level 1, 2, ... (index 0 is level 1).
    std::vector<int32_t> copies;
    /// Coins needed to leave level 1, 2, ...; as long as `copies`.
    std::vector<int32_t> coins;
    /// Copies and coins for any level the lists do not reach (and for level 0 or below).
    int32_t beyondCopies = 0;
    int32_t beyondCoins = 0;
    /// The highest level; a card there cannot be upgraded.
    int32_t maxLevel = 1;

    /// Copies needed to go up from `level`.
    int32_t CopiesFor(int32_t level) const;
    /// Coins needed to go up from `level`.
    int32_t CoinsFor(int32_t level) const;
};

}  // namespace swingshot

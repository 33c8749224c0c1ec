#pragma once
#include <cstdint>
#include <filesystem>

namespace swingshot {

class Chest;
class ChestDropper;

/// A chest's tunables as kept in assets/chest.json: {"startingOpenCount", "coinChance",
/// "cardChance", "skinChance"}.
struct ChestContent {
    /// Items in a chest; at least 1.
    int32_t startingOpenCount = 4;
    /// Relative weights of a coin pile, a card bundle and a skin; 0 or more, coins and cards not
    /// both 0 (a skin gives nothing yet).
    float coinChance = 1;
    float cardChance = 1;
    float skinChance = 0;

    /// Reads and checks the file; throws std::runtime_error naming the file and the field.
    static ChestContent LoadFile(const std::filesystem::path& file);
    void ApplyTo(Chest& chest, ChestDropper& dropper) const;
};

}  // namespace swingshot

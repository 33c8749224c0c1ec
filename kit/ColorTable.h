#pragma once
#include <filesystem>
#include <vector>

#include "engine/core/Math.h"

namespace swingshot {

class Colors;

/// The player colours and the double-score colour of Colors, as kept in a data file such as
/// assets/colors.json: {"playerColors": ["#rrggbb", ...], "doubleColor": "#rrggbb"}
/// ("#rrggbbaa" also accepted).
struct ColorTable {
    /// One colour per player index; at least one.
    std::vector<engine::Color> playerColors;
    /// Colour of the double-score texts.
    engine::Color doubleColor;

    /// Reads and checks a table; throws std::runtime_error naming the file and the fault.
    static ColorTable LoadFile(const std::filesystem::path& file);
    /// Copies the table into a Colors component's scene fields.
    void ApplyTo(Colors& colors) const;
};

}  // namespace swingshot

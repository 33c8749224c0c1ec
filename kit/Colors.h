#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// The player colour table and hue/saturation/value adjustments shared by the ball, the score
/// texts and the skins screen. A long-lived singleton: the first copy stays for the whole run and
/// any later copy removes itself. Main thread only.
class Colors : public engine::Component {
public:
    /// The live table; set by the first copy's Awake, cleared when that copy is destroyed.
    static inline Colors* Instance = nullptr;

    /// One colour per player index (scene data).
    std::vector<engine::Color> playerColors;
    /// Colour of the double-score texts (scene data).
    engine::Color doubleColor;

    /// Becomes Instance and survives scene loads, or removes itself when an Instance exists.
    void Awake() override;
    /// Clears Instance when this is the live copy.
    void OnDestroy() override;

    /// playerColors[index], or white for an index outside the table.
    engine::Color GetPlayerColor(int index) const;
    /// The player's colour with its saturation replaced (0-1); white outside the table.
    engine::Color GetPlayerColorAdjustedSaturation(int index, float saturation) const;
    /// The player's colour with its value replaced (0-1); white outside the table.
    engine::Color GetPlayerColorAdjustedValue(int index, float value) const;
    /// `color` with its saturation replaced (0-1); the result is opaque.
    static engine::Color GetColorAdjustedSaturation(const engine::Color& color, float saturation);
    /// `color` with its value replaced (0-1); the result is opaque.
    static engine::Color GetColorAdjustedValue(const engine::Color& color, float value);
    /// `color` with its hue replaced (a fraction of the colour wheel, wrapped into [0, 1)); the
    /// result is opaque. Throws std::invalid_argument for a hue that is not finite.
    static engine::Color GetColorAdjustedHue(const engine::Color& color, float hue);

private:
    bool InTable(int index) const;
};

}  // namespace swingshot

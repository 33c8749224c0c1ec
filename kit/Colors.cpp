/*
 * Serves player colours by index and recolours them by way of HSV: a colour is split, one
 * component is swapped and the rest is put back together. The player variants check the index
 * first, so an index outside the table gives plain white and not an adjusted white.
 */
#include "kit/Colors.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/loop/Engine.h"

namespace swingshot {

void Colors::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void Colors::OnDestroy() {
    // A duplicate that removed itself in Awake passes through here too; without the comparison it
    // would clear the pointer to the live copy.
    if (Instance == this) Instance = nullptr;
}

bool Colors::InTable(int index) const {
    // The sign is tested first, so the cast only sees values from 0 up.
    return index >= 0 && static_cast<size_t>(index) < playerColors.size();
}

engine::Color Colors::GetPlayerColor(int index) const {
    return InTable(index) ? playerColors[static_cast<size_t>(index)] : engine::Color::White();
}

engine::Color Colors::GetPlayerColorAdjustedSaturation(int index, float saturation) const {
    if (!InTable(index)) return engine::Color::White();
    return GetColorAdjustedSaturation(playerColors[static_cast<size_t>(index)], saturation);
}

engine::Color Colors::GetPlayerColorAdjustedValue(int index, float value) const {
    if (!InTable(index)) return engine::Color::White();
    return GetColorAdjustedValue(playerColors[static_cast<size_t>(index)], value);
}

engine::Color Colors::GetColorAdjustedSaturation(const engine::Color& color, float saturation) {
    float h, s, v;
    engine::RgbToHsv(color, h, s, v);
    return engine::HsvFractionToRgb(h, saturation, v);
}

engine::Color Colors::GetColorAdjustedValue(const engine::Color& color, float value) {
    float h, s, v;
    engine::RgbToHsv(color, h, s, v);
    return engine::HsvFractionToRgb(h, s, value);
}

engine::Color Colors::GetColorAdjustedHue(const engine::Color& color, float hue) {
    if (!std::isfinite(hue))
        throw std::invalid_argument("Colors: hue " + std::to_string(hue) + " is not finite");
    float h, s, v;
    engine::RgbToHsv(color, h, s, v);
    // The hue here is a fraction of the wheel, while ColorHelpers takes degrees: 0.25 here is 90
    // there.
    return engine::HsvFractionToRgb(hue, s, v);
}

}  // namespace swingshot

#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "kit/ui/Layout.h"

namespace engine {
class TextLabel;
}

namespace swingshot::ui {

/// How a counter looks: the pill behind it and its icon's disc and glyph.
struct CounterLook {
    engine::Color pill;
    engine::Color disc;
    std::string glyph;
    engine::Color glyphColor;

    static CounterLook Coins();
    static CounterLook Gems();
    /// Trophies and wins: a star on a sun disc.
    static CounterLook Trophies();
    static CounterLook Keys();
};

/// An icon and a number in a pill (coins, gems, trophies, keys). A new value counts up or down to
/// itself over 0.6 s of real time while the icon bumps, so a reward is seen arriving.
class Counter : public engine::Component {
public:
    /// A pill laid out by `place` with the icon at its left and the number "0" at its right.
    static Counter& Build(engine::Transform& parent, std::string name, const Place& place,
                          const CounterLook& look);

    /// Counts from the number shown now to `value`.
    void SetValue(int value);
    /// Shows `value` at once.
    void ShowValue(int value);
    /// The value counted towards.
    int value() const { return value_; }
    /// The number on screen now.
    int shownValue() const { return shown_; }
    bool counting() const { return counting_; }
    /// The number's label.
    engine::TextLabel& label() const { return *label_; }

    void Update() override;

private:
    void Show(int shown);
    engine::TextLabel* label_ = nullptr;
    engine::Transform* icon_ = nullptr;
    int from_ = 0, value_ = 0, shown_ = 0;
    float elapsed_ = 0;
    bool counting_ = false;
};

}  // namespace swingshot::ui

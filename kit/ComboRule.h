#pragma once

namespace swingshot {

/// When a ball's shots count twice: from the `doubleFrom`-th shot in a row of at least
/// `minPoints` points on.
struct ComboRule {
    int minPoints = 20;
    int doubleFrom = 3;

    /// The run of good shots after one of `points`: one longer, or broken (0).
    int NextCombo(int combo, int points) const { return points >= minPoints ? combo + 1 : 0; }
    /// The combo counts double.
    bool Doubles(int combo) const { return combo >= doubleFrom; }
    /// What a shot of `points` adds to its golfer's round points once the run is `combo` long.
    int RoundPoints(int points, int combo) const { return Doubles(combo) ? 2 * points : points; }
};

}  // namespace swingshot

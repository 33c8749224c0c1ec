#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A colour gradient: colour keys at times in [0, 1], linearly blended between keys and held
/// past the first and last key. An empty gradient is white.
struct Gradient {
    struct Key {
        float time;
        Color color;
    };
    /// Keys in increasing time.
    std::vector<Key> keys;

    /// Colour at `t` (clamped to [0, 1]).
    Color Evaluate(float t) const {
        if (keys.empty()) return Color::White();
        t = Clamp01(t);
        if (t <= keys.front().time) return keys.front().color;
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const float span = keys[i].time - keys[i - 1].time;
                const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                return Lerp(keys[i - 1].color, keys[i].color, f);
            }
        }
        return keys.back().color;
    }
};

}  // namespace engine

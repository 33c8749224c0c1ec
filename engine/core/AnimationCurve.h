#pragma once
#include <initializer_list>
#include <vector>

namespace engine {

/// A value over time given by keys, blended between neighbouring keys with cubic Hermite
/// segments (each key's tangents, slope per unit of time) and held past the first and last key.
/// Scene data for press, release and pulse animations.
class AnimationCurve {
public:
    /// One key of the curve.
    struct Key {
        float time;
        float value;
        /// Slope arriving at the key.
        float inTangent = 0.0f;
        /// Slope leaving the key.
        float outTangent = 0.0f;
    };

    /// A curve without keys (evaluates to 0).
    AnimationCurve() = default;
    /// Keys in strictly increasing time; throws std::invalid_argument otherwise.
    AnimationCurve(std::initializer_list<Key> keys);
    /// Keys in strictly increasing time; throws std::invalid_argument otherwise.
    explicit AnimationCurve(std::vector<Key> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    /// The value at `t`; 0 for a curve without keys.
    float Evaluate(float t) const;
    /// The keys, in time order.
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace engine

#pragma once
#include <deque>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// A ribbon left behind by its moving object: a point is recorded every frame the object has
/// moved by `minVertexDistance`, and each point lives `time` seconds of game clock while its colour
/// and width blend from the start (newest) to the end (oldest) values.
class TrailRenderer : public Component {
public:
    static constexpr bool kDrawnOnly = true;
    /// Lifetime of a point, seconds.
    float time = 1.0f;
    float startWidth = 0.25f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    float minVertexDistance = 0.05f;
    /// New points are recorded; old ones still fade when off.
    bool emitting = true;

    /// One recorded position.
    struct Point {
        Vec3 position;
        /// Game time it was recorded.
        double time;
    };
    /// Live points, oldest first.
    const std::deque<Point>& points() const { return points_; }
    /// Drops every point.
    void Clear() { points_.clear(); }

    void LateUpdate() override;

private:
    std::deque<Point> points_;
};

}  // namespace engine

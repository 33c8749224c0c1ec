#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// A flat band through a list of points, turned towards the camera, its colour and width blended
/// from start to end (alpha included). With `dashLength` > 0 it is drawn as dashes.
class LineRenderer : public Component {
public:
    /// Colours at the first and the last point, alpha included.
    Color startColor = Color::White();
    Color endColor = Color::White();
    /// Band width at the first and last point, metres.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    /// Points in world space, or in the object's local space when false.
    bool useWorldSpace = true;
    /// Dash and gap lengths along the line, metres; 0 draws a solid line.
    float dashLength = 0.0f;
    float gapLength = 0.0f;
    /// Drawn over everything else in the 3D view.
    bool alwaysOnTop = false;

    /// Replaces the points.
    void SetPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
    /// Keeps the first `count` points (adding copies of the origin when it grows).
    void SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0)); }
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPosition(int index, Vec3 p) { positions_.at(static_cast<size_t>(index)) = p; }
    const std::vector<Vec3>& positions() const { return positions_; }

private:
    std::vector<Vec3> positions_;
};

}  // namespace engine

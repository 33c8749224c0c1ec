#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {
class LineRenderer;
}

namespace swingshot {

class PhysicsProjector;

/// The trajectory preview of one golfer: the closed-form flight of the aimed velocity sampled at
/// equal time steps, cut at the first obstacle found by short ray casts (where the end marker
/// lies flat on the surface), optionally continued with the shot simulation. It computes the
/// line's points; the line renderer draws them.
class Aimer : public engine::Component {
public:
    /// The end marker placed where the path meets the course. Scene data, optional.
    engine::GameObject* aimerEnd = nullptr;
    /// The part of the marker turned so that its up direction is the surface normal. Scene data.
    engine::Transform* aimerEndUp = nullptr;
    /// Visible and updated every frame.
    bool showing = false;
    /// Draws the path through the computed points; optional. Scene data.
    engine::LineRenderer* aimerLine = nullptr;
    /// The path's points, recomputed every frame while showing (what `aimerLine` gets).
    std::vector<engine::Vec3> linePoints;
    /// Layers the path's rays can hit. Scene data.
    uint32_t hitLayerMask = 0;
    /// The end marker may be shown.
    bool showAimerEnd = true;
    /// The path bends under `gravity`. Scene data.
    bool useGravity = false;
    /// Launch velocity, m/s; set by the golfer.
    engine::Vec3 velocity{0};
    /// Only y is used, m/s². Scene data.
    engine::Vec3 gravity{0};
    /// Number of samples of the path.
    float lineSteps = 50;
    /// Multiplies the sample time.
    float timeScale = 1;
    /// Radius of the ball for the current marker, metres. Scene data.
    float ballRadius = 0;
    float defaultBallRadius = 0;
    engine::GameObject* defaultAimerEnd = nullptr;
    /// Continue the line with the shot simulation after the first obstacle. Scene data.
    bool usePhysicsSim = false;
    /// The shot simulation. Scene data.
    PhysicsProjector* physicsProjector = nullptr;
    /// Look for obstacles along the path. Scene data.
    bool raycast = false;
    /// Last point of the most recent path.
    engine::Vec3 lastPosition{0};

    /// Remembers the defaults and hides.
    void Awake() override;
    /// Recomputes the path while showing, when the aim (start, velocity or path settings) changed;
    /// not at all for a path without rays where nothing is drawn.
    void Update() override;

    virtual void Show();
    virtual void Hide();
    void SetVelocity(const engine::Vec3& v) { velocity = v; }
    /// Recomputes `linePoints`, the marker and `lastPosition`. `initialVelocity` must not be zero.
    virtual void UpdateTrajectory(const engine::Vec3& initialPosition, const engine::Vec3& initialVelocity);
    /// The path point at sample time `t`.
    virtual engine::Vec3 Sim(const engine::Vec3& startPos, const engine::Vec3& direction, float t) const;
    /// The line's colours: start (rgb, 0.5); end (rgb, 0) when `fadeEnd`, else `color`.
    void SetColor(const engine::Color& color, bool fadeEnd);
    void SetAimerEndScale(float scale);
    /// The marker's world position; zero without a marker.
    engine::Vec3 GetAimerEndPosition() const;
    engine::Vec3 GetLastPosition() const { return lastPosition; }
    bool IsShowing() const { return showing; }
    /// Replaces the marker with a copy of `boosterAimerEnd` and sets `ballRadius`.
    void SetBooster(const engine::ObjectTemplate& boosterAimerEnd, float radius);
    /// Restores the default marker and radius.
    void Reset();
    /// Attaches the aimer under `t`, 0.1 up, turned -90° about x.
    void ChildToTransform(engine::Transform& t);

private:
    /// What the shown path was computed from; the course it flies over does not move.
    struct Aim {
        engine::Vec3 from{0}, velocity{0}, gravity{0};
        float lineSteps = 0, timeScale = 0, ballRadius = 0;
        bool useGravity = false, raycast = false, usePhysicsSim = false;
        const engine::GameObject* aimerEnd = nullptr;
        bool operator==(const Aim&) const = default;
    };
    Aim CurrentAim() const;
    /// The path would only be drawn: no rays, in a run that draws nothing.
    bool OnlyDrawn() const;
    bool pathValid_ = false;
    Aim pathAim_;
};

}  // namespace swingshot

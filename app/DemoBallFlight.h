#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine

namespace swingshot {

/// Flies its object along a closed-form ballistic arc, over and over: launched from `start` with
/// `velocity` under `gravity`, landing after `flightTime`, resting for `restTime`. At each landing
/// it plays `landingBurst` and `landingSound`; at each launch it clears `trail` and plays
/// `launchSound`.
class DemoBallFlight : public engine::Component {
public:
    engine::Vec3 start{0};
    engine::Vec3 velocity{0, 5, 5};
    engine::Vec3 gravity{0, -9.81f, 0};
    /// Seconds of game clock in the air and at rest.
    float flightTime = 2.0f;
    float restTime = 1.0f;
    /// Seconds into the first cycle at game time 0 (shifts where the ball is on a given frame).
    float phase = 0.0f;
    engine::Ref<engine::ParticleSystem> landingBurst;
    engine::Ref<engine::TrailRenderer> trail;
    /// Played at each launch and each landing, when set.
    engine::Ref<engine::AudioSource> launchSound;
    engine::Ref<engine::AudioSource> landingSound;

    /// The arc's point `t` seconds after launch.
    engine::Vec3 PointAt(float t) const;
    /// `count` (at least 2) points evenly spread in time over the whole flight.
    std::vector<engine::Vec3> Path(int count) const;

    void Update() override;

private:
    int lastCycle_ = -1;
    bool landed_ = false;
};

}  // namespace swingshot

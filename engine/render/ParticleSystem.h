#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"

namespace engine {

/// Where new particles start and which way they fly.
enum class ParticleShape {
    /// From the centre in every direction.
    Sphere,
    /// From a disc of `shapeRadius`, within `coneAngle` of the object's up axis.
    Cone,
    /// From a ring of `shapeRadius` in the object's xz plane, outwards.
    Circle,
};

/// How a particle is drawn.
enum class ParticleLook {
    /// Soft round dot facing the camera.
    Dot,
    /// Spinning flat paper piece (confetti).
    Flake,
    /// Stretched along its velocity (sparks, streamers, beams).
    Streak,
};

/// One live particle, in world space.
struct Particle {
    /// Position (metres) and velocity (metres per second).
    Vec3 position{0};
    Vec3 velocity{0};
    Color color = Color::White();
    float size = 0.1f;
    /// Seconds lived and seconds it lives.
    float age = 0;
    float lifetime = 1;
    float rotation = 0;
    float spin = 0;
};

/// Emits, moves and ages particles every frame (on the game clock); the renderer draws the live
/// ones. Play starts emission (bursts at the start of every cycle, plus a steady rate), Stop ends
/// it and lets the live particles finish, Clear removes them.
class ParticleSystem : public Component {
public:
    /// Length of one emission cycle, seconds.
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    /// Lifetime range of a new particle, seconds.
    float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
    /// Speed range of a new particle, metres per second.
    float startSpeedMin = 2.0f, startSpeedMax = 4.0f;
    /// Size range of a new particle, metres.
    float startSizeMin = 0.1f, startSizeMax = 0.2f;
    Color startColor = Color::White();
    /// When not empty, each new particle picks one of these instead of `startColor`.
    std::vector<Color> randomColors;
    /// Multiple of world gravity (9.81 m/s² down).
    float gravityModifier = 0.0f;
    /// Share of velocity lost per second (air drag), 0 to 1.
    float damping = 0.0f;
    /// Particles per second while playing.
    float emissionRate = 0.0f;
    /// Particles emitted at once at the start of every cycle.
    int burstCount = 20;
    ParticleShape shape = ParticleShape::Sphere;
    /// Size of the emitting sphere, disc or ring, metres.
    float shapeRadius = 0.1f;
    /// Cone half-angle, degrees.
    float coneAngle = 25.0f;
    ParticleLook look = ParticleLook::Dot;
    /// Size factor reached at the end of a particle's life.
    float endSizeFactor = 1.0f;
    /// Fade out over the last share of the life (0 = no fade).
    float fadeOutShare = 0.3f;
    /// Hard cap on live particles.
    int maxParticles = 1000;

    /// Starts emitting (with a burst) unless already emitting.
    void Play();
    /// Ends emission; live particles finish their lives.
    void Stop();
    void Clear() { particles_.clear(); }
    /// Emitting, or particles still alive.
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Emits `count` particles now, whether playing or not.
    void Emit(int count);
    /// Seeds this system's random generator (for repeatable effects).
    void SetSeed(uint64_t seed) { random_.Seed(seed); }

    void Awake() override;
    void Update() override;

private:
    void Simulate(float dt);
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    std::vector<Particle> particles_;
    Random random_{7};
};

}  // namespace engine

/*
 * Spawns particles and steps them by the game clock's frame time. Update passes that time to
 * Simulate, which first ages, moves and removes particles and then, while playing, calls Emit, so
 * particles born in a step first move in the next one. Play and the wrap of a cycle send their
 * bursts through the same Emit, which ignores the playing flag but obeys maxParticles.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rot = t.rotation();
    // Only the x scale is read, so uniform scaling is assumed; the floor keeps a zero or negative
    // scale from collapsing or mirroring the effect.
    const float scale = std::max(t.lossyScale().x, 1e-4f);
    // At the cap the rest of the request is dropped, not queued.
    for (int n = 0; n < count && static_cast<int>(particles_.size()) < maxParticles; ++n) {
        Particle p;
        Vec3 dir(0, 1, 0), offset(0);
        switch (shape) {
            case ParticleShape::Sphere: {
                // An even height plus an even angle spreads directions evenly over the sphere.
                const float z = random_.Range(-1.0f, 1.0f), a = random_.Range(0.0f, 2 * kPi);
                const float r = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = Vec3(r * std::cos(a), z, r * std::sin(a));
                offset = dir * shapeRadius * random_.Value();
                break;
            }
            case ParticleShape::Cone: {
                const float a = random_.Range(0.0f, 2 * kPi);
                // The root pushes tilts outwards, where the cone is wider: a draw of 0.25 gives
                // half of coneAngle.
                const float tilt = coneAngle * kDeg2Rad * std::sqrt(random_.Value());
                dir = rot * Vec3(std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a));
                offset = rot * Vec3(std::cos(a), 0, std::sin(a)) * shapeRadius * std::sqrt(random_.Value());
                break;
            }
            case ParticleShape::Circle: {
                const float a = random_.Range(0.0f, 2 * kPi);
                dir = rot * Vec3(std::cos(a), 0, std::sin(a));
                offset = dir * shapeRadius;
                break;
            }
        }
        p.position = origin + offset * scale;
        p.velocity = dir * random_.Range(startSpeedMin, startSpeedMax) * scale;
        p.color = randomColors.empty() ? startColor : randomColors[static_cast<size_t>(
                                                          random_.Range(0, static_cast<int>(randomColors.size())))];
        p.size = random_.Range(startSizeMin, startSizeMax) * scale;
        p.lifetime = std::max(random_.Range(startLifetimeMin, startLifetimeMax), 1e-3f);
        p.rotation = random_.Range(0.0f, 2 * kPi);
        p.spin = random_.Range(-8.0f, 8.0f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    // Sparks, beams and confetti are decoration: they hold while a screen left alone rests.
    if (Engine::Current().ambientRest().resting()) return;
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 g(0, -9.81f * gravityModifier, 0);
    // Raising to dt makes drag independent of frame rate: with damping 0.5, two half-second steps
    // keep 0.707 each, together 0.5.
    const float keep = std::pow(Clamp01(1.0f - damping), dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Removing the dead before emitting frees their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
        if (!loop) {
            playing_ = false;
            return;
        }
        // Subtracting keeps the overrun, so 1.02 s into a 1 s cycle continues at 0.02.
        cycleTime_ -= duration;
        Emit(burstCount);
    }
    // Fractions carry over between steps: 30 per second at 1/60 s adds 0.5, so one particle
    // appears every second step.
    emitDebt_ += emissionRate * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
}

}  // namespace engine

/*
 * Turns the stored templates into live objects in the active scene. Every public spawn method goes
 * through Spawn, which checks the template, instantiates it unrotated and sets its scale; some
 * methods then turn the object to a surface direction or adjust its components. The returned
 * reference is to an object that may destroy itself later, so callers should not hold on to it.
 * The manager registers itself as Instance in Awake and clears that in OnDestroy, so callers have
 * to allow for a null Instance outside that span.
 */
#include "course/EffectsManager.h"

#include <stdexcept>

#include "course/FloatingText.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace swingshot {

namespace {

/// The rotation that turns the object's up axis onto `up`.
engine::Quat UpRotation(const engine::Vec3& up) {
    const engine::Vec3 n = engine::SafeNormalize(up);
    const engine::Vec3 y(0, 1, 0);
    // The cross product is the axis that carries +Y to n by the shortest turn. For up = (1, 0, 0)
    // it is (0, 0, -1), and 90 degrees around it takes +Y to +X.
    const engine::Vec3 axis = glm::cross(y, n);
    // When n is parallel to Y the cross product vanishes and cannot be normalized. Pointing up, or
    // a zero n, gives the identity; pointing down, as with (0, -1, 0), gives a half turn around X.
    if (glm::length(axis) < 1e-5f) return n.y >= 0 ? engine::Quat(1, 0, 0, 0) : engine::AngleAxis(180.0f, engine::Vec3(1, 0, 0));
    return engine::AngleAxis(engine::Angle(y, n), glm::normalize(axis));
}

}  // namespace

// A duplicate removes just its own component and returns before it can replace Instance or mark
// its object as persistent.
void EffectsManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

// The comparison matters for duplicates: when one is destroyed, the registered manager must stay
// in place.
void EffectsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// `what` serves only the error message. The check comes first, so a missing template leaves
// nothing half-built in the scene.
engine::GameObject& EffectsManager::Spawn(const engine::ObjectTemplate& from, const char* what,
                                          const engine::Vec3& position, const engine::Vec3& scale) {
    if (!from.valid()) throw std::logic_error(std::string("EffectsManager: no ") + what + " template is set");
    engine::GameObject& o =
        from.Instantiate(engine::Engine::Current().scenes().activeScene(), position, engine::Quat(1, 0, 0, 0));
    o.transform().SetLocalScale(scale);
    return o;
}

engine::GameObject& EffectsManager::SpawnConfetti(const engine::Vec3& position, const engine::Vec3& scale,
                                                  const engine::Vec3& up) {
    engine::GameObject& o = Spawn(confettiTemplate, "confetti", position, scale);
    // Spawn places objects with the identity rotation, so the tilt has to be applied afterwards.
    o.transform().SetRotation(UpRotation(up));
    return o;
}

engine::GameObject& EffectsManager::SpawnConfetti(const engine::Vec3& position, const engine::Vec3& scale) {
    return Spawn(confettiTemplate, "confetti", position, scale);
}

engine::GameObject& EffectsManager::SpawnStreamers(const engine::Vec3& position, const engine::Vec3& scale,
                                                   const engine::Vec3& up) {
    engine::GameObject& o = Spawn(streamersTemplate, "streamers", position, scale);
    o.transform().SetRotation(UpRotation(up));
    return o;
}

engine::GameObject& EffectsManager::SpawnExplosion(const engine::Vec3& position, const engine::Vec3& scale) {
    return Spawn(explosionTemplate, "explosion", position, scale);
}

// Unlike the other directed effects, this one is aimed by its forward axis: up = (0, 1, 0) gives
// forward (0, -1, 0).
engine::GameObject& EffectsManager::SpawnGroundExplosion(const engine::Vec3& position, const engine::Vec3& scale,
                                                         const engine::Vec3& up) {
    engine::GameObject& o = Spawn(groundExplosionTemplate, "ground explosion", position, scale);
    o.transform().SetForward(-engine::SafeNormalize(up));
    return o;
}

engine::GameObject& EffectsManager::SpawnHit(const engine::Vec3& position, const engine::Vec3& scale) {
    return Spawn(hitTemplate, "hit", position, scale);
}

engine::GameObject& EffectsManager::SpawnFloatingText(const engine::Vec3& position, const engine::Vec3& scale,
                                                      const std::string& text, const engine::Color& color,
                                                      const engine::Color& outlineColor, const engine::Vec3& moveTo,
                                                      float duration, bool front) {
    // The object starts at zero scale and the requested scale goes to Show, whose routine
    // multiplies it by the pop-in curve. Spawning at full scale could flash the text at full size
    // before the animation takes over.
    engine::GameObject& o = front ? Spawn(floatingTextFrontTemplate, "front floating text", position, engine::Vec3(0))
                                  : Spawn(floatingTextTemplate, "floating text", position, engine::Vec3(0));
    FloatingText* floating = o.GetComponent<FloatingText>();
    if (!floating) throw std::logic_error("EffectsManager: the floating text template has no FloatingText");
    floating->Show(text, scale, color, outlineColor, moveTo, duration);
    // Each text takes the current index before it is increased, so two texts spawned in a row get,
    // for example, 1 and 2.
    floating->SetSortingOrder(floatingTextIndex);
    ++floatingTextIndex;
    // The log line is the sole use of the camera here, so without one the text still appears. The
    // y value is flipped to count from the top: on a screen 1080 pixels high, y = 1000 is logged
    // as 80.
    if (const engine::Camera* cam = engine::Camera::main()) {
        const engine::Vec3 p = cam->WorldToScreenPoint(position);
        const engine::Vec2 size = cam->pixelSize();
        engine::Log::Info("floating text '" + text + "' at pixel " + std::to_string(static_cast<int>(p.x)) + "," +
                          std::to_string(static_cast<int>(size.y - p.y)) + " from the top left");
    }
    return o;
}

engine::GameObject& EffectsManager::SpawnRing(const engine::Vec3& position, float radius, const engine::Color& color,
                                              float lifetime) {
    // A radius of 2 gives a uniform scale of 6.
    engine::GameObject& o = Spawn(ringTemplate, "ring", position, engine::Vec3(3.0f * radius));
    engine::ParticleSystem* particles = o.GetComponentInChildren<engine::ParticleSystem>(true);
    if (!particles) throw std::logic_error("EffectsManager: the ring template has no particle system");
    particles->startColor = color;
    // Leftover random colours could compete with the requested one, so the list is emptied.
    particles->randomColors.clear();
    // Setting minimum and maximum to the same value removes the random spread the template came
    // with.
    particles->startLifetimeMin = particles->startLifetimeMax = lifetime;
    return o;
}

engine::GameObject& EffectsManager::SpawnSmokeRing(const engine::Vec3& position, const engine::Vec3& scale,
                                                   const engine::Vec3& up) {
    engine::GameObject& o = Spawn(smokeRingTemplate, "smoke ring", position, scale);
    o.transform().SetRotation(UpRotation(up));
    return o;
}

engine::GameObject& EffectsManager::SpawnBounce(const engine::Vec3& position, const engine::Vec3& scale,
                                                const engine::Vec3& up) {
    engine::GameObject& o = Spawn(bounceTemplate, "bounce", position, scale);
    o.transform().SetRotation(UpRotation(up));
    return o;
}

engine::GameObject& EffectsManager::SpawnSplash(const engine::Vec3& position, const engine::Vec3& scale) {
    return Spawn(splashTemplate, "splash", position, scale);
}

engine::GameObject& EffectsManager::SpawnHoleInOne(const engine::Vec3& position, const engine::Vec3& scale) {
    return Spawn(holeInOneTemplate, "hole-in-one", position, scale);
}

}  // namespace swingshot

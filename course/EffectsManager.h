#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace swingshot {

/// Spawns one-shot effects and floating texts into the active scene. A long-lived singleton:
/// the first copy becomes `Instance` and survives scene loads, a later copy removes itself.
/// Every spawn instantiates its template, places it and returns the new object; an operation
/// whose template is not set throws std::logic_error naming it.
class EffectsManager : public engine::Component {
public:
    static inline EffectsManager* Instance = nullptr;

    engine::ObjectTemplate confettiTemplate;
    engine::ObjectTemplate streamersTemplate;
    engine::ObjectTemplate groundExplosionTemplate;
    engine::ObjectTemplate explosionTemplate;
    engine::ObjectTemplate floatingTextTemplate;
    /// The variant drawn over the scene, for the local golfer's texts.
    engine::ObjectTemplate floatingTextFrontTemplate;
    engine::ObjectTemplate hitTemplate;
    /// A particle effect; SpawnRing sets its start colour and lifetime.
    engine::ObjectTemplate ringTemplate;
    engine::ObjectTemplate smokeRingTemplate;
    engine::ObjectTemplate bounceTemplate;
    engine::ObjectTemplate splashTemplate;
    engine::ObjectTemplate holeInOneTemplate;
    /// Drawing order of the next floating text; only grows, so newer texts draw on top.
    int floatingTextIndex = 1;

    void Awake() override;
    void OnDestroy() override;

    engine::GameObject& SpawnConfetti(const engine::Vec3& position, const engine::Vec3& scale, const engine::Vec3& up);
    engine::GameObject& SpawnConfetti(const engine::Vec3& position, const engine::Vec3& scale);
    engine::GameObject& SpawnStreamers(const engine::Vec3& position, const engine::Vec3& scale, const engine::Vec3& up);
    engine::GameObject& SpawnExplosion(const engine::Vec3& position, const engine::Vec3& scale);
    /// Forward points along -up.
    engine::GameObject& SpawnGroundExplosion(const engine::Vec3& position, const engine::Vec3& scale, const engine::Vec3& up);
    engine::GameObject& SpawnHit(const engine::Vec3& position, const engine::Vec3& scale);
    /// A floating text at `position` (world, identity rotation) gliding to `moveTo` over
    /// `duration` seconds; `front` picks the variant drawn over the scene.
    engine::GameObject& SpawnFloatingText(const engine::Vec3& position, const engine::Vec3& scale, const std::string& text,
                                          const engine::Color& color, const engine::Color& outlineColor,
                                          const engine::Vec3& moveTo, float duration, bool front);
    /// Uniform scale 3 × radius; particles start in `color` and live `lifetime` seconds.
    engine::GameObject& SpawnRing(const engine::Vec3& position, float radius, const engine::Color& color, float lifetime);
    engine::GameObject& SpawnSmokeRing(const engine::Vec3& position, const engine::Vec3& scale, const engine::Vec3& up);
    engine::GameObject& SpawnBounce(const engine::Vec3& position, const engine::Vec3& scale, const engine::Vec3& up);
    engine::GameObject& SpawnSplash(const engine::Vec3& position, const engine::Vec3& scale);
    engine::GameObject& SpawnHoleInOne(const engine::Vec3& position, const engine::Vec3& scale);

private:
    engine::GameObject& Spawn(const engine::ObjectTemplate& from, const char* what, const engine::Vec3& position,
                              const engine::Vec3& scale);
};

}  // namespace swingshot

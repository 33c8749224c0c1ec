/*
 * Fills an EffectsManager with builders for each visual effect the game spawns. A template holds a
 * builder function that creates a named object and passes it to a dress function, which adds and
 * tunes components. Most dress functions start with Burst, which sets up a short particle emission
 * together with a matching self-destruction time, then override shape, speed, size and colour, and
 * some finish with a sound. The floating texts take another path: a label plus a FloatingText
 * component that animates it. Particle settings that a dress function leaves out keep the defaults
 * of ParticleSystem.
 */
#include "course/EffectTemplates.h"

#include <memory>

#include "course/AutoDestroy.h"
#include "course/EffectsManager.h"
#include "course/FloatingText.h"
#include "course/HiddenUnderHud.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "kit/SoundManager.h"

namespace swingshot {

namespace {

using engine::Color;

// The palette is built once, on the first call, and handed out by reference. Assigning it to a
// particle system's randomColors copies it, so changing one effect's colours leaves the palette
// intact.
const std::vector<Color>& PartyColors() {
    static const std::vector<Color> colors = {Color::FromBytes(0xff, 0x4f, 0x6d), Color::FromBytes(0xff, 0xd2, 0x3f),
                                              Color::FromBytes(0x4f, 0xc3, 0xff), Color::FromBytes(0x7d, 0xe0, 0x5a),
                                              Color::FromBytes(0xb0, 0x6b, 0xff)};
    return colors;
}

// Without an existing SoundManager this returns false, so effects then keep their sound.
bool Muted() {
    const SoundManager* sound = SoundManager::Existing();
    return sound && sound->isMuted;
}

// The mute state is read each time a builder runs, not when the templates are installed. While
// muted, the object gets no AudioSource at all, so code that looks for one on a spawned effect
// must expect null.
void AddSound(engine::GameObject& o, std::shared_ptr<engine::AudioClip> clip, float volume) {
    if (Muted()) return;
    auto& source = o.AddComponent<engine::AudioSource>();
    source.clip = std::move(clip);
    source.volume = volume;
    source.playOnAwake = true;
}

/// One burst of particles that ends itself once the longest particle has died.
engine::ParticleSystem& Burst(engine::GameObject& o, float lifetime) {
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.playOnAwake = true;
    p.loop = false;
    // Emission lasts 0.1 s and the object gets 0.3 s beyond the longest particle life, so the last
    // particles can finish first. With a lifetime of 2.0, particles live 1.4 to 2.0 s and
    // AutoDestroy is set to 2.3 s.
    p.duration = 0.1f;
    p.startLifetimeMin = lifetime * 0.7f;
    p.startLifetimeMax = lifetime;
    o.AddComponent<AutoDestroy>().lifetime = lifetime + 0.3f;
    return p;
}

// The builder stores the name as a bare pointer, not a copy, so it must outlive the template; the
// callers here pass string literals. The dress function is copied into the builder and may run
// many times, so it must not capture references to locals of the install functions.
engine::ObjectTemplate Effect(const char* name, std::function<void(engine::GameObject&)> dress) {
    return engine::ObjectTemplate(name, [name, dress](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& o = scene.CreateObject(name);
        dress(o);
        return o;
    });
}

engine::AnimationCurve PopCurve() {
    // Overshoots as it pops in, settles, and shrinks away at the very end.
    return engine::AnimationCurve{{0.0f, 0.0f}, {0.1f, 1.3f}, {0.2f, 1.0f}, {0.85f, 1.0f}, {1.0f, 0.0f}};
}

// Both variants share one setup; the flag changes just the object's name and whether the label is
// drawn on top of the scene.
engine::ObjectTemplate FloatingTextTemplate(bool front) {
    return Effect(front ? "FloatingTextFront" : "FloatingText", [front](engine::GameObject& o) {
        auto& label = o.AddComponent<engine::TextMesh>();
        label.characterSize = 3.2f;
        label.outlineWidth = 0.12f;
        label.faceCamera = true;
        label.alwaysOnTop = front;
        auto& floating = o.AddComponent<FloatingText>();
        // FloatingText keeps a raw pointer to the label. Both components sit on the same object,
        // so they go away together.
        floating.text = &label;
        floating.scaleCurve = PopCurve();
        o.AddComponent<HiddenUnderHud>();
    });
}

}  // namespace

namespace {

/// The match's end: confetti, streamers and the explosions.
void InstallCelebrationTemplates(EffectsManager& fx) {
    fx.confettiTemplate = Effect("Confetti", [](engine::GameObject& o) {
        auto& p = Burst(o, 3.0f);
        p.shape = engine::ParticleShape::Cone;
        p.coneAngle = 35;
        p.shapeRadius = 0.6f;
        p.startSpeedMin = 7;
        p.startSpeedMax = 12;
        p.startSizeMin = 0.16f;
        p.startSizeMax = 0.3f;
        p.gravityModifier = 0.3f;
        p.damping = 0.8f;
        p.burstCount = 90;
        p.look = engine::ParticleLook::Flake;
        p.fadeOutShare = 0.2f;
        p.randomColors = PartyColors();
    });
    fx.streamersTemplate = Effect("Streamers", [](engine::GameObject& o) {
        auto& p = Burst(o, 2.0f);
        p.shape = engine::ParticleShape::Cone;
        p.coneAngle = 30;
        p.startSpeedMin = 9;
        p.startSpeedMax = 14;
        p.startSizeMin = 0.12f;
        p.startSizeMax = 0.2f;
        p.gravityModifier = 0.4f;
        p.damping = 0.6f;
        p.burstCount = 30;
        p.look = engine::ParticleLook::Streak;
        p.randomColors = PartyColors();
    });
    // Shared by the two explosion templates, so a change here alters both.
    auto explosion = [](engine::GameObject& o) {
        auto& p = Burst(o, 0.8f);
        p.shape = engine::ParticleShape::Sphere;
        p.startSpeedMin = 3;
        p.startSpeedMax = 8;
        p.startSizeMin = 0.3f;
        p.startSizeMax = 0.6f;
        p.damping = 0.9f;
        p.burstCount = 40;
        p.endSizeFactor = 0.2f;
        p.randomColors = {Color::FromBytes(0xff, 0xf2, 0xa0), Color::FromBytes(0xff, 0xa0, 0x30),
                          Color::FromBytes(0xff, 0x60, 0x30)};
    };
    fx.explosionTemplate = Effect("Explosion", explosion);
    // The common explosion runs first because it adds the particle system and sets a sphere shape;
    // the lines after it replace that shape with a wide cone and add gravity. In the other order
    // the lookup would find no particle system. The lambda is captured by value since the builder
    // outlives this function.
    fx.groundExplosionTemplate = Effect("GroundExplosion", [explosion](engine::GameObject& o) {
        explosion(o);
        auto* p = o.GetComponent<engine::ParticleSystem>();
        p->shape = engine::ParticleShape::Cone;
        p->coneAngle = 60;
        p->gravityModifier = 0.6f;
    });
}

/// What a shot shows: floating texts, the hit, rings, bounces, the splash and a hole in one.
void InstallShotTemplates(EffectsManager& fx) {
    fx.floatingTextTemplate = FloatingTextTemplate(false);
    fx.floatingTextFrontTemplate = FloatingTextTemplate(true);
    fx.hitTemplate = Effect("Hit", [](engine::GameObject& o) {
        auto& p = Burst(o, 0.4f);
        p.startSpeedMin = 2;
        p.startSpeedMax = 5;
        p.startSizeMin = 0.08f;
        p.startSizeMax = 0.16f;
        p.burstCount = 16;
        p.look = engine::ParticleLook::Streak;
        p.startColor = Color::White();
        AddSound(o, engine::SynthClips::BallStrike(), 0.8f);
    });
    // No colour is chosen here because SpawnRing sets one on each spawned ring. The narrow speed
    // range, 3 to 3.5, keeps the particles close together as they move outward, so they read as a
    // single ring.
    fx.ringTemplate = Effect("Ring", [](engine::GameObject& o) {
        auto& p = Burst(o, 0.8f);
        p.shape = engine::ParticleShape::Circle;
        p.shapeRadius = 0.3f;
        p.startSpeedMin = 3;
        p.startSpeedMax = 3.5f;
        p.startSizeMin = 0.15f;
        p.startSizeMax = 0.2f;
        p.burstCount = 48;
    });
    fx.smokeRingTemplate = Effect("SmokeRing", [](engine::GameObject& o) {
        auto& p = Burst(o, 1.2f);
        p.shape = engine::ParticleShape::Circle;
        p.shapeRadius = 0.4f;
        p.startSpeedMin = 1.5f;
        p.startSpeedMax = 2.5f;
        p.startSizeMin = 0.4f;
        p.startSizeMax = 0.7f;
        p.damping = 0.7f;
        // The particles end larger than they began, where the explosion's factor of 0.2 makes them
        // shrink.
        p.endSizeFactor = 1.8f;
        p.burstCount = 24;
        p.startColor = Color(0.95f, 0.95f, 0.95f, 0.8f);
    });
    fx.bounceTemplate = Effect("Bounce", [](engine::GameObject& o) {
        auto& p = Burst(o, 0.5f);
        p.shape = engine::ParticleShape::Circle;
        p.shapeRadius = 0.1f;
        p.startSpeedMin = 1.5f;
        p.startSpeedMax = 2.5f;
        p.startSizeMin = 0.1f;
        p.startSizeMax = 0.18f;
        p.burstCount = 14;
        p.startColor = Color(1, 1, 1, 0.9f);
        AddSound(o, engine::SynthClips::Bounce(), 0.6f);
    });
    fx.splashTemplate = Effect("Splash", [](engine::GameObject& o) {
        auto& p = Burst(o, 1.0f);
        p.shape = engine::ParticleShape::Cone;
        p.coneAngle = 25;
        p.shapeRadius = 0.25f;
        p.startSpeedMin = 4;
        p.startSpeedMax = 7;
        p.startSizeMin = 0.15f;
        p.startSizeMax = 0.3f;
        p.gravityModifier = 1.0f;
        p.burstCount = 40;
        // The fourth byte is alpha: 230 of 255 is about 0.9, so the drops are slightly
        // see-through.
        p.randomColors = {Color::FromBytes(0xff, 0xff, 0xff, 230), Color::FromBytes(0x9f, 0xe4, 0xff, 230)};
        AddSound(o, engine::SynthClips::Splash(), 0.8f);
    });
    fx.holeInOneTemplate = Effect("HoleInOne", [](engine::GameObject& o) {
        auto& p = Burst(o, 1.5f);
        p.shape = engine::ParticleShape::Cone;
        p.coneAngle = 20;
        p.startSpeedMin = 8;
        p.startSpeedMax = 13;
        p.startSizeMin = 0.15f;
        p.startSizeMax = 0.3f;
        p.gravityModifier = 0.5f;
        p.burstCount = 60;
        p.look = engine::ParticleLook::Streak;
        p.randomColors = {Color::FromBytes(0xff, 0xe0, 0x3a), Color::FromBytes(0xff, 0xff, 0xff)};
        AddSound(o, engine::SynthClips::ScoreChime(), 0.9f);
    });
}

}  // namespace

// Must run before the first spawn, since EffectsManager throws for a template that is not set. The
// two halves write different fields, so their order does not matter, and calling this again simply
// replaces the templates.
void InstallEffectTemplates(EffectsManager& fx) {
    InstallCelebrationTemplates(fx);
    InstallShotTemplates(fx);
}

}  // namespace swingshot

/*
 * Checks the bursts that GameOverEffect makes from a template: how many, how far apart in time,
 * where, and in which colour. The template's factory runs once per burst, so the tests observe the
 * effect by recording or counting inside it while the engine's clock is stepped. A second test
 * hands over a template that has no particle system and expects the effect to give up after one
 * object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "match/GameOverEffect.h"
#include "support/TestEngine.h"

namespace swingshot {
namespace {

TEST(GameOverEffect, FiresSixBurstsInTheGivenColourAcrossTheScreenAFractionOfASecondApart) {
    testing_support::TestEngine t;
    std::vector<engine::GameObject*> bursts;
    GameOverEffect& effect = t.Create("Effect").AddComponent<GameOverEffect>();
    EXPECT_EQ(GameOverEffect::Instance, &effect);
    effect.effectTemplate = engine::ObjectTemplate("Burst", [&bursts](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& o = s.CreateObject("Burst");
        auto& p = o.AddComponent<engine::ParticleSystem>();
        p.playOnAwake = true;  // emits in its own colours at once: the effect must start it over
        // Equal bounds fix the lifetime at 10 s, far longer than the test runs, so particles of
        // the first burst are still there to be inspected at the end.
        p.startLifetimeMin = p.startLifetimeMax = 10;
        // Blue differs from the colour passed to Show, so a particle left over from the automatic
        // start would fail the colour check.
        p.randomColors = {engine::Color(0, 0, 1, 1)};
        // The scene owns the objects; these pointers are good only while the engine above lives.
        bursts.push_back(&o);
        return o;
    });
    const engine::Color gold(1, 0.8f, 0.2f, 1);
    effect.Show(gold);
    t.Frame();
    EXPECT_EQ(bursts.size(), 1u);
    // Long enough for the second burst but not for a third, which pins the spacing from both
    // sides.
    t.Seconds(0.16f);
    EXPECT_EQ(bursts.size(), 2u);
    t.Seconds(1.0f);
    ASSERT_EQ(bursts.size(), 6u);
    for (engine::GameObject* b : bursts) {
        const engine::Vec3 p = b->transform().position();
        EXPECT_GE(p.x, -1.75f);
        EXPECT_LE(p.x, 1.75f);
        EXPECT_GE(p.y, -4.5f);
        EXPECT_LE(p.y, 6.0f);
        EXPECT_FLOAT_EQ(p.z, -1.0f);
        auto* particles = b->GetComponent<engine::ParticleSystem>();
        // Without this an empty system would pass, as the colour loop below would have nothing to
        // compare.
        ASSERT_FALSE(particles->particles().empty());
        for (const auto& particle : particles->particles()) EXPECT_EQ(particle.color, gold);
    }
}

TEST(GameOverEffect, ATemplateWithoutParticlesIsASceneErrorThatStopsTheBursts) {
    testing_support::TestEngine t;
    GameOverEffect& effect = t.Create("Effect").AddComponent<GameOverEffect>();
    int made = 0;
    effect.effectTemplate = engine::ObjectTemplate("Empty", [&made](engine::Scene& s) -> engine::GameObject& {
        ++made;
        return s.CreateObject("Empty");
    });
    effect.Show(engine::Color::White());
    // In the test above all six bursts come within about 1.2 s, so a routine that carried on would
    // have made several objects by now.
    t.Seconds(1.0f);
    EXPECT_EQ(made, 1) << "the routine stops at the first bad burst";
}

}  // namespace
}  // namespace swingshot

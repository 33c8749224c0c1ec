/*
 * Tests the state behind the visual effects through public data, without comparing any drawn
 * picture. Particles, trails and tweens are driven by stepping a TestEngine through frames or
 * seconds and then reading their points, particles or values. Materials and the choice of grass
 * bending fields need no engine and are checked by direct calls. Expected numbers follow from the
 * rates, lifetimes and distances set at the top of each test.
 */
#include <gtest/gtest.h>

#include "engine/render/GlRendererImpl.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "support/TestEngine.h"

using namespace engine;

TEST(ParticleSystem, BurstsAgeAndStop) {
    testing_support::TestEngine t;
    GameObject& o = t.Create("Burst");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.burstCount = 30;
    ps.startLifetimeMin = ps.startLifetimeMax = 0.5f;
    ps.duration = 1.0f;
    ps.gravityModifier = 1.0f;
    t.Frame();
    // A frame alone does not start the system; it waits for Play.
    EXPECT_FALSE(ps.isPlaying());

    ps.Play();
    // The burst is there as soon as Play returns, before any frame has run.
    EXPECT_EQ(ps.particles().size(), 30u);
    t.Seconds(0.25f);
    EXPECT_EQ(ps.particles().size(), 30u);
    // 0.25 + 0.3 = 0.55 s, just past the 0.5 s lifetime.
    t.Seconds(0.3f);
    EXPECT_TRUE(ps.particles().empty()) << "every particle outlived its 0.5 s";
    // 0.55 + 0.6 = 1.15 s, past the 1 s duration.
    t.Seconds(0.6f);
    EXPECT_FALSE(ps.isPlaying()) << "a one-shot system ends after its duration";

    ps.loop = true;
    ps.Play();
    // At 1.05 s the first burst has been dead since 0.5 s and the second, from 1.0 s, is still
    // young, so the count is 30 and not 0 or 60.
    t.Seconds(1.05f);
    EXPECT_EQ(ps.particles().size(), 30u) << "a looping system bursts again every cycle";
    ps.Stop();
    ps.Clear();
    EXPECT_FALSE(ps.isPlaying());

    ps.burstCount = 0;
    ps.emissionRate = 100;
    ps.maxParticles = 20;
    // 100 per second for 0.5 s would make 50 particles. A 10 s lifetime keeps any from dying and
    // freeing a place, so only the cap can hold the count at 20.
    ps.startLifetimeMin = ps.startLifetimeMax = 10;
    ps.Play();
    t.Seconds(0.5f);
    EXPECT_EQ(ps.particles().size(), 20u) << "the cap holds";
}

TEST(ParticleSystem, GravityPullsParticlesDown) {
    testing_support::TestEngine t;
    auto& ps = t.Create("Drop").AddComponent<ParticleSystem>();
    ps.startSpeedMin = ps.startSpeedMax = 0;
    ps.burstCount = 5;
    ps.gravityModifier = 1;
    ps.startLifetimeMin = ps.startLifetimeMax = 5;
    ps.Play();
    t.Seconds(1.0f);
    // Starting at rest, a fall of 1 s covers 0.5 * 9.81 = 4.9 m; the tolerance leaves room for
    // stepping frame by frame.
    for (const Particle& p : ps.particles()) EXPECT_NEAR(p.position.y, -4.9f, 0.3f);
}

TEST(TrailRenderer, RecordsMovementAndForgetsOldPoints) {
    testing_support::TestEngine t;
    GameObject& o = t.Create("Ball");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    t.Frame();
    // The first frame records the starting point without any movement.
    EXPECT_EQ(trail.points().size(), 1u);
    t.Frame(5);
    EXPECT_EQ(trail.points().size(), 1u) << "standing still adds no points";
    for (int i = 1; i <= 10; ++i) {
        // Each step of 0.5 is over the minimum distance of 0.1 and adds a point: the first one
        // plus ten makes 11.
        o.transform().SetPosition({0, 0, i * 0.5f});
        t.Frame();
    }
    EXPECT_EQ(trail.points().size(), 11u);
    t.Seconds(0.25f);
    EXPECT_LT(trail.points().size(), 11u) << "points older than the trail time drop off";
    // Points are ordered oldest first, so the last is where the ball stopped, 10 * 0.5 = 5.
    EXPECT_EQ(trail.points().back().position, Vec3(0, 0, 5));
    trail.Clear();
    EXPECT_TRUE(trail.points().empty());
}

TEST(Material, PropertiesByNameWithFallbacks) {
    Material m(ShaderKind::Tunnel, Color(1, 0, 0));
    EXPECT_EQ(m.color(), Color(1, 0, 0));
    EXPECT_TRUE(m.transparent());
    m.SetFloat("_Transparency", 0.5f);
    m.SetInt("_DisplacementCount", 3);
    m.SetColor("_Tint", Color(0, 1, 0));
    EXPECT_FLOAT_EQ(m.GetFloat("_Transparency"), 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_DisplacementCount"), 3.0f) << "ints read as floats";
    EXPECT_EQ(m.GetInt("_Transparency", -1), -1) << "a float does not pass for an int";
    // "_Tint" is set but "_Tint1" is not: names match whole, and the fallback is returned.
    EXPECT_EQ(m.GetColor("_Tint1", Color::Black()), Color::Black());
    // An array that was never set reads as a null pointer, so callers must check before using it.
    EXPECT_EQ(m.GetMatrixArray("_DisplacementTransformations"), nullptr);
    m.SetMatrixArray("_DisplacementTransformations", std::vector<Mat4>(100, Mat4(1)));
    ASSERT_NE(m.GetMatrixArray("_DisplacementTransformations"), nullptr);
    EXPECT_EQ(m.GetMatrixArray("_DisplacementTransformations")->size(), 100u);
}

TEST(Material, NamesAndNumbersAddressTheSameProperty) {
    const Material::Id tint = Material::Property("_Tint");
    EXPECT_EQ(Material::Property("_Tint"), tint);
    EXPECT_NE(Material::Property("_Tint1"), tint);
    Material m;
    m.SetColor(tint, Color(0, 1, 0));
    EXPECT_EQ(m.GetColor("_Tint"), Color(0, 1, 0));
    m.SetColor("_Tint", Color(0, 0, 1));
    EXPECT_EQ(m.GetColor(tint), Color(0, 0, 1)) << "set twice, one value";
    EXPECT_EQ(m.GetColor(Material::ColorProperty()), m.color());
    m.SetTextureOffset("_MainTex", Vec2(0.25f, 0.5f));
    EXPECT_EQ(m.GetTextureOffset(Material::MainTexProperty()), Vec2(0.25f, 0.5f));
    // A texture offset is kept as a vector property under the texture's name plus "_Offset", with
    // x and y first and the rest zero.
    EXPECT_EQ(m.GetVector("_MainTex_Offset"), Vec4(0.25f, 0.5f, 0, 0));
}

// A grass patch is drawn with only the bending fields that can reach its blade tips, spheres
// still first and in their order; the others would add nothing to any blade.
TEST(GrassPatchFields, APatchGetsTheFieldsThatReachIt) {
    const auto field = [](Vec3 at, float size) { return glm::translate(Mat4(1), at) * glm::scale(Mat4(1), Vec3(size)); };
    // The sphere count below makes the first three entries spheres and the last two boxes. The
    // sphere at x = 50 and the box at y = 9 lie far outside the patch.
    const std::vector<Mat4> forward = {field({0, 0, 0}, 1), field({50, 0, 0}, 1), field({4.5f, 0.2f, 0}, 1),
                                       field({0, 0, 1}, 2), field({0, 9, 0}, 2)};
    std::vector<Mat4> inverse;
    for (const Mat4& f : forward) inverse.push_back(glm::inverse(f));
    Material m(ShaderKind::Grass);
    m.SetMatrixArray("_DisplacementTransformations", forward);
    m.SetMatrixArray("_DisplacementTransformationsInverse", inverse);
    m.SetInt("_DisplacementCount", 5);
    m.SetInt("_DisplacementSphereCount", 3);
    // A 10 x 10 m patch at the origin with blades up to 0.5 m.
    const gl::Bounds patch{Vec3(-5, 0, -5), Vec3(5, 0.5f, 5)};
    const gl::DisplacementBlock b = gl::FieldsReaching(m, patch);
    // counts[0] is the total and counts[1] the spheres among them: entries 0, 2 and 3 stay, two of
    // them spheres.
    EXPECT_EQ(b.counts[0], 3);
    EXPECT_EQ(b.counts[1], 2) << "spheres at the origin and at the patch's edge";
    EXPECT_EQ(b.forward[0], forward[0]);
    EXPECT_EQ(b.forward[1], forward[2]);
    EXPECT_EQ(b.forward[2], forward[3]) << "the box 9 m up is out of reach";
    // Forward and inverse arrays are packed alike, so slot 1 holds entry 2 in both.
    EXPECT_EQ(b.inverse[1], inverse[2]);
    m.SetInt("_DisplacementCount", 0);
    // The count property decides, not the array length: five matrices are still set, yet none is
    // used.
    EXPECT_EQ(gl::FieldsReaching(m, patch).counts[0], 0);
}

TEST(RenderTweens, FogEndAnimatesAndStopsWithItsScene) {
    testing_support::TestEngine t;
    t.engine().scenes().Register("Match", [](Scene&) {});
    t.engine().scenes().Register("Menu", [](Scene&) {});
    t.engine().scenes().LoadScene("Match");
    t.Frame();
    RenderSettings& fog = RenderSettings::Of(t.scene());
    fog.fogEndDistance = 600;
    Tweens::FogEnd(fog, 100, 1.0f)->SetEase(Ease::Linear);
    t.Seconds(0.5f);
    // Half of the way from 600 to 100 is 350; the tolerance allows for whole frames.
    EXPECT_NEAR(fog.fogEndDistance, 350, 10);
    t.Seconds(0.6f);
    EXPECT_FLOAT_EQ(fog.fogEndDistance, 100);

    Tweens::FogEnd(fog, 600, 1.0f);
    // Lets the tween run once, so that it is active when its scene goes away.
    t.Frame();
    t.engine().scenes().LoadScene("Menu");  // the settings die with the scene; the tween must not touch them
    t.Seconds(1.5f);
    // `fog` refers to settings of the unloaded scene and must not be read any more, so only the
    // tween count is checked.
    EXPECT_EQ(t.engine().tweens().ActiveCount(), 0u);
}

TEST(RenderTweens, MaterialFloatFadesAProperty) {
    testing_support::TestEngine t;
    auto m = std::make_shared<Material>(ShaderKind::Tunnel);
    m->SetFloat("_Transparency", 0);
    Tweens::MaterialFloat(m, "_Transparency", 1, 0.33f);
    t.Seconds(0.4f);
    // 0.4 s is past the 0.33 s length, and a finished fade rests exactly on its target.
    EXPECT_FLOAT_EQ(m->GetFloat("_Transparency"), 1);
}

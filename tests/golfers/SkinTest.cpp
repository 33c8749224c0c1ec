/*
 * Checks a golfer figure's skin by building it in a test engine, giving it commands and reading
 * back what changed: animator state and speed, bone bodies, materials and the loaded look. The
 * body tests use BodiedFigure, which hands every bone a RecordingBody and then compares the
 * recorded values. Tests that depend on an animation blend advance the engine by a set time before
 * they look. The skin catalogue is static, so the loader test installs it and clears it again.
 */
#include <gtest/gtest.h>

#include "GolferTestSupport.h"
#include "engine/anim/RagdollBlender.h"
#include "golfers/CharacterMesh.h"
#include "golfers/GolferRig.h"
#include "golfers/PlayerBones.h"
#include "golfers/Skin.h"
#include "golfers/SkinLoader.h"
#include "support/TestEngine.h"

using namespace swingshot;
using golfer_test::RecordingBody;

namespace {

// A figure whose bones have recording bodies.
struct BodiedFigure {
    // Must stay the first member: root's initialiser builds into this engine's scene, and skin is
    // then taken from root.
    testing_support::TestEngine te;
    engine::GameObject* root = &BuildGolferFigure(te.scene(), DefaultSkinCatalogue().at(0));
    Skin& skin = *root->GetComponent<Skin>();
    std::map<std::string, RecordingBody> bodies;
    BodiedFigure() {
        // Indexing by bone name creates the body on first use. A std::map keeps its elements at
        // fixed addresses, so pointers given to earlier bones stay valid while later ones are
        // added.
        for (PlayerBones* b : skin.Bones()) b->SetBody(&bodies[b->gameObject().name]);
    }
};

bool IsLegOrHips(const std::string& n) {
    return n == bones::kHips || n == bones::kLeftUpperLeg || n == bones::kRightUpperLeg ||
           n == bones::kLeftLowerLeg || n == bones::kRightLowerLeg;
}

}  // namespace

// The Celebrate rows fit 10 plus the index wrapped into 0 to 9: 3 gives 13, 13 gives 13 again and
// -1 gives 19. Defeat(27) passes its number through as the state. Walk(2) plays at 1.1 whatever
// its argument suggests, while Run(3) does take 3 as its speed.
TEST(Skin, AnimationCommandsSetStateAndSpeed) {
    struct Case {
        const char* what;
        std::function<void(Skin&)> call;
        int state;
        float speed;
    };
    const std::vector<Case> cases = {
        {"Idle", [](Skin& s) { s.Idle(); }, 0, 1},
        {"Walk(2)", [](Skin& s) { s.Walk(2); }, 1, 1.1f},
        {"Run(3)", [](Skin& s) { s.Run(3); }, 2, 3},
        {"Celebrate(3)", [](Skin& s) { s.Celebrate(3); }, 13, 1},
        {"Celebrate(13)", [](Skin& s) { s.Celebrate(13); }, 13, 1},
        {"Celebrate(-1)", [](Skin& s) { s.Celebrate(-1); }, 19, 1},
        {"Defeat(27)", [](Skin& s) { s.Defeat(27); }, 27, 1},
        {"StandUp", [](Skin& s) { s.StandUp(); }, -1, 0.5f},
    };
    for (const auto& c : cases) {
        testing_support::TestEngine te;
        auto& root = BuildGolferFigure(te.scene(), DefaultSkinCatalogue().at(0));
        auto& skin = *root.GetComponent<Skin>();
        // A starting speed of 0.5 differs from what the other commands set, so a row expecting 1
        // proves the command wrote it, and StandUp's 0.5 proves it left the speed alone.
        skin.animator->speed = 0.5f;
        c.call(skin);
        EXPECT_EQ(skin.animator->GetInteger("State"), c.state) << c.what;
        EXPECT_FLOAT_EQ(skin.animator->speed, c.speed) << c.what;
    }
}

// A Skin on a bare object has neither animator nor bones. The commands must return without
// touching them, and Ragdoll must not leave the skin marked as ragdolled.
TEST(Skin, WithoutAnimatorTheCommandsDoNothing) {
    testing_support::TestEngine te;
    auto& o = te.Create("Bare");
    auto& skin = o.AddComponent<Skin>();
    skin.Idle();
    skin.Walk(1);
    skin.Celebrate(2);
    skin.StandUp();
    skin.Ragdoll();
    EXPECT_EQ(skin.GetHips(), nullptr);
    EXPECT_EQ(skin.GetChest(), nullptr);
    EXPECT_FALSE(skin.IsStanding());
    EXPECT_FALSE(skin.IsRagdolled());
}

TEST(Skin, FindsBonesAndKnowsWhenItStands) {
    testing_support::TestEngine te;
    auto& root = BuildGolferFigure(te.scene(), DefaultSkinCatalogue().at(0));
    auto& skin = *root.GetComponent<Skin>();
    EXPECT_EQ(skin.GetChest()->gameObject().name, bones::kChest);
    EXPECT_EQ(skin.GetHips()->gameObject().name, bones::kHips);
    EXPECT_EQ(skin.GetBone(bones::kClubHead)->gameObject().name, bones::kClubHead);
    EXPECT_TRUE(skin.IsStanding());
    skin.Walk(1);
    // Half a second lets the walk take over, since walking counts as standing too.
    te.Seconds(0.5f);
    EXPECT_TRUE(skin.IsStanding());
    skin.animator->SetTrigger("GolfDrive");
    te.Seconds(0.3f);
    EXPECT_FALSE(skin.IsStanding());
    skin.Idle();
    // Idle does not restore the standing state at once; the wait leaves time for the drive to give
    // way to it.
    te.Seconds(2.5f);
    EXPECT_TRUE(skin.IsStanding());
    skin.Ragdoll();
    // No frame runs after Ragdoll, so the answer has to change with the call itself.
    EXPECT_FALSE(skin.IsStanding());
}

// Exactly one side may move the bones: while ragdolled the animator is off and the bodies are
// non-kinematic, and StandUp reverses both.
TEST(Skin, RagdollAndStandUpHandTheBonesToTheBodiesAndBack) {
    BodiedFigure f;
    f.skin.Ragdoll();
    EXPECT_TRUE(f.skin.IsRagdolled());
    EXPECT_FALSE(f.skin.animator->enabled());
    for (auto& [name, body] : f.bodies) EXPECT_FALSE(body.kinematic) << name;

    f.skin.StandUp();
    EXPECT_FALSE(f.skin.IsRagdolled());
    EXPECT_TRUE(f.skin.animator->enabled());
    for (auto& [name, body] : f.bodies) EXPECT_TRUE(body.kinematic) << name;
    // The body switch above is immediate, but the animator needs some time to enter its new state.
    f.te.Seconds(0.3f);
    EXPECT_EQ(f.skin.animator->GetCurrentStateInfo(kBaseLayer).name, "StandUp");
}

TEST(Skin, BobbleKeepsHipsAndLegsAndLoosensTheRest) {
    BodiedFigure f;
    f.skin.SetBobble();
    for (auto& [name, body] : f.bodies) {
        // Kinematic bodies hold the hips and legs in place; the rest must be free, so the expected
        // flag differs from bone to bone.
        EXPECT_EQ(body.kinematic, IsLegOrHips(name)) << name;
        EXPECT_FLOAT_EQ(body.drag, 5) << name;
        EXPECT_EQ(body.resets, 1) << name;
    }
    EXPECT_FALSE(f.skin.animator->enabled());
    EXPECT_FALSE(f.skin.particleTrigger->activeSelf());
    for (PlayerBones* b : f.skin.Bones()) EXPECT_FALSE(b->enabled());
}

TEST(Skin, BodyCommandsReachEveryBone) {
    BodiedFigure f;
    f.skin.AddForce({0, 2, 0});
    f.skin.AddForce({0, 1, 0});
    f.skin.SetVelocities({1, 0, 0});
    f.skin.SetContinuosCollisions();
    f.skin.DisableBoneColliders();
    for (auto& [name, body] : f.bodies) {
        // Forces add up, (0,2,0) and (0,1,0) giving (0,3,0), so a body that missed either call or
        // got one twice would fail.
        EXPECT_EQ(body.impulses, engine::Vec3(0, 3, 0)) << name;
        EXPECT_EQ(body.velocitySet, engine::Vec3(1, 0, 0)) << name;
        EXPECT_TRUE(body.continuous) << name;
        EXPECT_FALSE(body.colliderOn) << name;
    }
    f.skin.SetDiscreteCollisions();
    EXPECT_FALSE(f.bodies.at(std::string(bones::kHead)).continuous);
}

// The bodies go, and the blender lets go of them, during the call itself. The bone markers
// disappear only once a frame has run, which is why Bones() is checked after Frame(1).
TEST(Skin, RemoveBonesDestroysMarkersThenBodies) {
    BodiedFigure f;
    f.skin.RemoveBones();
    for (auto& [name, body] : f.bodies) EXPECT_EQ(body.removed, 1) << name;
    for (const auto& b : f.root->GetComponent<engine::RagdollBlender>()->bones()) EXPECT_EQ(b.body, nullptr);
    f.te.Frame(1);
    EXPECT_TRUE(f.skin.Bones().empty());
    f.skin.Ragdoll();  // no bodies left: nothing to touch
}

TEST(Skin, MaterialCommands) {
    testing_support::TestEngine te;
    auto& root = BuildGolferFigure(te.scene(), DefaultSkinCatalogue().at(0));
    auto& skin = *root.GetComponent<Skin>();
    auto* club = skin.GetBone(bones::kClub)->gameObject().GetComponent<CharacterMesh>();
    // Copied by value before dimming, because the expected results are fractions of the original
    // colours.
    const engine::Color shirt = skin.skinnedMeshRenderer->materials[kShirtSlot].color;
    const engine::Color grip = club->materials[0].color;

    skin.DimAllMaterials(0.15f);
    EXPECT_NEAR(skin.skinnedMeshRenderer->materials[kShirtSlot].color.r, shirt.r * 0.15f, 1e-6);
    EXPECT_NEAR(club->materials[0].color.g, grip.g * 0.15f, 1e-6);
    // Dimming scales the colour channels only; scaling alpha as well would give 0.15 here.
    EXPECT_FLOAT_EQ(club->materials[0].color.a, 1);

    skin.outlineWidth = 0.03f;
    skin.Outline();
    for (const auto& m : skin.skinnedMeshRenderer->materials) {
        EXPECT_EQ(m.shader, "Custom/Outline Mobile");
        EXPECT_FLOAT_EQ(m.floats.at("_Outline"), 0.03f);
        EXPECT_EQ(m.colors.at("_OutlineColor"), engine::Color(0.2f, 0.2f, 0.2f, 1));
    }
    EXPECT_NE(club->materials[0].shader, "Custom/Outline Mobile") << "only the character mesh is outlined";

    // Applied after the dimming and outlining above, so the replacement has to reach meshes whose
    // materials were already changed, the club included.
    SkinMaterial plain;
    plain.color = engine::Color::FromHex("#123456");
    skin.SetAllMaterials(plain);
    for (auto* mesh : {skin.skinnedMeshRenderer, club}) {
        for (const auto& m : mesh->materials) EXPECT_EQ(m, plain);
    }
}

// Out-of-range indices load the nearest end of the catalogue: 99 gives the last template and -4
// the first.
TEST(SkinLoader, ClampsTheIndexToTheCatalogue) {
    testing_support::TestEngine te;
    const std::vector<SkinTemplate> templates = DefaultSkinTemplates();
    auto& root = templates[0].Instantiate(te.scene());
    auto& loader = *root.GetComponent<SkinLoader>();
    auto& mesh = *root.GetComponent<Skin>()->skinnedMeshRenderer;
    // Has to run before SetCatalogue, and relies on no other test having left a catalogue
    // installed.
    EXPECT_THROW(loader.LoadSkin(1), std::logic_error) << "no catalogue installed";

    SkinLoader::SetCatalogue(&templates);
    struct Case {
        int index;
        size_t expected;
    };
    for (const Case c : {Case{2, 2}, Case{99, templates.size() - 1}, Case{-4, 0}}) {
        loader.LoadSkin(c.index);
        EXPECT_EQ(mesh.mesh, templates[c.expected].look().mesh) << c.index;
        EXPECT_EQ(mesh.materials, templates[c.expected].look().materials) << c.index;
    }
    // The loader was given a pointer to this test's local vector, so it must be cleared before the
    // vector is destroyed.
    SkinLoader::SetCatalogue(nullptr);
}

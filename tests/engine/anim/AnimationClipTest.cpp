/*
 * Checks how animation clips are read from JSON and sampled. Clips are built in memory or loaded
 * from a temporary folder, a bone's curve is looked up by name, and the clip is asked for that
 * curve's rotation or position at a time, with a rest value to fall back on. The failure tests
 * require a std::runtime_error whose text names the source and, for malformed data, the fault. The
 * last test edits keys between samples, because sampling keeps values it has worked out from them.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "AnimTestRig.h"
#include "engine/anim/AnimationClip.h"

using namespace engine;
using anim_test::Yaw;

// The keys sit at 0.25 and 0.75, inside the clip, which leaves a stretch on either side where the
// nearest key must hold. Time 0 gives the first key's 0 degrees and time 1 the last key's 90.
TEST(AnimationClip, SamplesBetweenKeysAndHoldsOutsideThem) {
    auto clip = AnimationClip::FromJson(
        {{"name", "c"},
         {"length", 2.0},
         {"keys",
          {{{"t", 0.25}, {"rot", {{"Arm", {0, 0, 0}}}}, {"pos", {{"Arm", {0, 0, 0}}}}},
           {{"t", 0.75}, {"rot", {{"Arm", {0, 90, 0}}}}, {"pos", {{"Arm", {1, 2, 3}}}}}}}},
        "test");
    const BoneCurve* c = clip->FindCurve("Arm");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(clip->FindCurve("Leg"), nullptr);
    // The w part comes first, so this is no rotation.
    const Quat rest{1, 0, 0, 0};
    EXPECT_NEAR(Yaw(clip->SampleRotation(*c, 0.0f, rest)), 0, 1e-3);
    EXPECT_NEAR(Yaw(clip->SampleRotation(*c, 0.5f, rest)), 45, 1e-3);
    EXPECT_NEAR(Yaw(clip->SampleRotation(*c, 1.0f, rest)), 90, 1e-3);
    // 0.625 is three quarters of the way from 0.25 to 0.75, and 0.75 of y = 2 is 1.5. The rest
    // value of 9 matches none of the keys, so falling back to it by mistake would show.
    EXPECT_NEAR(clip->SamplePosition(*c, 0.625f, Vec3(9)).y, 1.5f, 1e-5);
    EXPECT_NEAR(clip->SamplePosition(*c, 2.0f, Vec3(9)).z, 3.0f, 1e-5);
}

// The midpoint is 50 with linear and smooth interpolation alike, so only the sample at 0.1 tells
// the two apart.
TEST(AnimationClip, SmoothInterpolationEasesAtTheKeys) {
    auto clip = anim_test::ArmClip("c", 1, false, 0, 100);
    clip->interpolation = KeyInterpolation::Smooth;
    const BoneCurve& c = *clip->FindCurve("Arm");
    const Quat rest{1, 0, 0, 0};
    EXPECT_NEAR(Yaw(clip->SampleRotation(c, 0.5f, rest)), 50, 1e-2);
    // smoothstep(0.1) = 0.028: far behind the linear 10 degrees
    EXPECT_NEAR(Yaw(clip->SampleRotation(c, 0.1f, rest)), 2.8f, 1e-2);
}

// The curve has rotation keys but no position keys. The rest position must come back exactly, not
// as zero.
TEST(AnimationClip, MissingChannelUsesTheRestValue) {
    auto clip = anim_test::ArmClip("c", 1, false, 0, 90);
    const Vec3 rest(4, 5, 6);
    EXPECT_EQ(clip->SamplePosition(*clip->FindCurve("Arm"), 0.5f, rest), rest);
}

// Each row breaks one thing in an otherwise valid clip and gives a piece of the message expected
// for it.
TEST(AnimationClip, RejectsMalformedData) {
    struct Case {
        const char* what;
        nlohmann::json json;
        const char* message;
    };
    // A valid key shared by the rows, so that the fault a row names is the one that gets reported.
    const nlohmann::json key0 = {{"t", 0}, {"rot", {{"Arm", {0, 0, 0}}}}};
    const std::vector<Case> cases = {
        {"zero length", {{"name", "c"}, {"length", 0}, {"keys", {key0}}}, "length"},
        {"key past the end",
         {{"name", "c"}, {"length", 1}, {"keys", {{{"t", 1.5}, {"rot", {{"Arm", {0, 0, 0}}}}}}}},
         "keys.t: must be a number from 0 to 1"},
        {"keys out of order",
         {{"name", "c"}, {"length", 1}, {"keys", {{{"t", 0.5}, {"rot", {{"Arm", {0, 0, 0}}}}}, key0}}},
         "ascending"},
        {"short vector",
         {{"name", "c"}, {"length", 1}, {"keys", {{{"t", 0}, {"rot", {{"Arm", {0, 0}}}}}}}},
         "three numbers"},
        {"event past the end",
         {{"name", "c"}, {"length", 1}, {"keys", {key0}}, {"events", {{{"t", 2}, {"name", "Hit"}}}}},
         "events.t: must be a number from 0 to 1"},
        {"unnamed event",
         {{"name", "c"}, {"length", 1}, {"keys", {key0}}, {"events", {{{"t", 0.5}, {"name", ""}}}}},
         "no name"},
        {"no keys list", {{"name", "c"}, {"length", 1}}, "malformed"},
        {"bad interpolation",
         {{"name", "c"}, {"length", 1}, {"interpolation", "cubic"}, {"keys", {key0}}},
         "interpolation"},
        // Numbers past what a pose can mean: infinity as a float, or minutes of clip.
        {"infinite length", {{"name", "c"}, {"length", 1e39}, {"keys", {key0}}}, "length: must be a number"},
        {"tiny key time",
         {{"name", "c"}, {"length", 1}, {"keys", {{{"t", -1e-40}, {"rot", {{"Arm", {0, 0, 0}}}}}}}},
         "keys.t"},
        {"huge rotation",
         {{"name", "c"}, {"length", 1}, {"keys", {{{"t", 0}, {"rot", {{"Arm", {0, 2147483648.0, 0}}}}}}}},
         "rotation of 'Arm'[1]"},
        {"huge position",
         {{"name", "c"}, {"length", 1}, {"keys", {{{"t", 0}, {"pos", {{"Arm", {-1e39, 0, 0}}}}}}}},
         "position of 'Arm'[0]"},
    };
    for (const auto& c : cases) {
        try {
            // Reaching the next line means the bad clip was accepted. ADD_FAILURE does not end the
            // test, so the remaining rows still run. Only std::runtime_error is caught below; the
            // JSON library's own exceptions do not derive from it, so the loader has to translate
            // them, as for the missing keys list.
            AnimationClip::FromJson(c.json, "src.json");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            // The source name given to FromJson must be in the message too, so that a bad clip can
            // be traced to its file.
            EXPECT_NE(std::string(e.what()).find("src.json"), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

// Covers a file that does not exist and one that is not JSON.
TEST(AnimationClip, LoadFileNamesTheFileOnFailure) {
    testing_support::TempDir dir;
    EXPECT_THROW(
        {
            try {
                AnimationClip::LoadFile(dir.path() / "missing.json");
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("missing.json"), std::string::npos);
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception once its
                // text has been checked.
                throw;
            }
        },
        std::runtime_error);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the load below.
    std::ofstream(dir.path() / "broken.json") << "{ not json";
    EXPECT_THROW(AnimationClip::LoadFile(dir.path() / "broken.json"), std::runtime_error);
}

// Sampling works out each key pair's angle once; keys edited after that must still be followed.
TEST(AnimationClip, SamplingFollowsKeysChangedAfterLoading) {
    auto clip = AnimationClip::FromJson({{"name", "c"},
                                         {"length", 1.0},
                                         {"keys",
                                          {{{"t", 0.0}, {"rot", {{"Arm", {0, 0, 0}}}}},
                                           {{"t", 1.0}, {"rot", {{"Arm", {0, 90, 0}}}}}}}},
                                        "test");
    const Quat rest{1, 0, 0, 0};
    // Sampled before the edit on purpose: whatever is remembered now belongs to the 90 degree key
    // and must not be used after it.
    EXPECT_NEAR(Yaw(clip->SampleRotation(clip->curves[0], 0.5f, rest)), 45, 1e-3);
    // Halfway to the new 30 degrees is 15.
    clip->curves[0].rotations[1].value = QuatFromEuler({0, 30, 0});
    EXPECT_NEAR(Yaw(clip->SampleRotation(clip->curves[0], 0.5f, rest)), 15, 1e-3);
    // Adding a curve may move the whole vector, so curves are reached by index here and no
    // reference is held. The copy starts with the 30 degree key, then gets one of 60, and must
    // give 30 at the middle independently of the curve it came from.
    clip->curves.push_back(clip->curves[0]);
    clip->curves[1].rotations[1].value = QuatFromEuler({0, 60, 0});
    EXPECT_NEAR(Yaw(clip->SampleRotation(clip->curves[1], 0.5f, rest)), 30, 1e-3);
    // A curve that is not the clip's own is sampled too.
    BoneCurve loose{"Leg", {{0, rest}, {1, QuatFromEuler({0, 80, 0})}}, {}};
    // This curve lives outside the clip's vector, so nothing remembered by position in that vector
    // can apply to it. Halfway to 80 is 40.
    EXPECT_NEAR(Yaw(clip->SampleRotation(loose, 0.5f, rest)), 40, 1e-3);
}

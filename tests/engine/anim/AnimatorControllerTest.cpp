/*
 * Checks how animator controllers are read from JSON, which broken descriptions are refused and
 * how states find their clips. Most tests take the small valid description from Base, change one
 * part and pass it to FromJson together with Clip, which supplies a clip for a state by name.
 * Faults must end in an exception while the controller is loading, before an animator uses it.
 * LoadFile is tested with real files in a temporary folder, since there the clips come from the
 * disk.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "AnimTestRig.h"

using namespace engine;

namespace {

// The smallest description the tests build on: one parameter each of type int, trigger and bool,
// and one layer with A, which has a clip, and B, which has none. It returns a new value on each
// call, so a change made by one case cannot reach the next.
nlohmann::json Base() {
    return {{"name", "t"},
            {"parameters",
             {{{"name", "State"}, {"type", "int"}},
              {{"name", "Go"}, {"type", "trigger"}},
              {{"name", "On"}, {"type", "bool"}}}},
            {"layers",
             {{{"name", "Base"},
               {"states", {{{"name", "A"}, {"clip", "a"}}, {{"name", "B"}}}},
               {"transitions", nlohmann::json::array()}}}}};
}

// Stands in for the clip lookup and answers any name, so no test that uses it can fail because of
// a missing clip.
std::shared_ptr<const AnimationClip> Clip(const std::string& name) {
    return anim_test::ArmClip(name, 1, true, 0, 90);
}

}  // namespace

// The three transitions cover the ways to write one: compared and bare conditions together, from
// any state with a negated bool, and an exit time without conditions.
TEST(AnimatorController, ReadsParametersLayersAndTransitions) {
    auto j = Base();
    // The condition on "On" is parsed from text because the JSON library turns a braced list of
    // string and value pairs into an object. Written with braces, [["On", "ifnot"]] would become
    // {"On": "ifnot"}. Conditions of one or three parts do not have this problem.
    j["layers"][0]["transitions"] = {
        {{"from", "A"}, {"to", "B"}, {"when", {{"State", ">", 2}, {"Go"}}}, {"duration", 0.3}},
        {{"from", "any"},
         {"to", "A"},
         {"when", nlohmann::json::parse(R"([["On", "ifnot"]])")},
         {"toSelf", true}},
        {{"from", "B"}, {"to", "A"}, {"exitTime", 0.8}}};
    auto c = AnimatorController::FromJson(j, "t", Clip);
    ASSERT_EQ(c->layers.size(), 1u);
    const auto& l = c->layers[0];
    EXPECT_EQ(l.states[0].clip->name, "a");
    // A state without a clip is legal and keeps a null pointer, so users of the controller must
    // allow for that.
    EXPECT_EQ(l.states[1].clip, nullptr);
    ASSERT_EQ(l.transitions.size(), 3u);
    EXPECT_EQ(l.transitions[0].conditions[0].mode, AnimatorConditionMode::Greater);
    EXPECT_EQ(l.transitions[0].conditions[0].threshold, 2);
    // A trigger named alone means that it has to be set.
    EXPECT_EQ(l.transitions[0].conditions[1].mode, AnimatorConditionMode::If);
    EXPECT_FLOAT_EQ(l.transitions[0].duration, 0.3f);
    // The word "any" is not kept as a state name; an empty source stands for it.
    EXPECT_TRUE(l.transitions[1].from.empty());
    EXPECT_TRUE(l.transitions[1].canTransitionToSelf);
    // Giving an exitTime is what switches the exit time on; there is no separate flag in the JSON.
    EXPECT_TRUE(l.transitions[2].hasExitTime);
    EXPECT_FLOAT_EQ(l.transitions[2].exitTime, 0.8f);
}

// Names must resolve, a condition must suit its parameter's type, and a transition needs something
// to wait for.
TEST(AnimatorController, RejectsBrokenReferences) {
    struct Case {
        const char* what;
        nlohmann::json transition;
        const char* message;
    };
    // Each row is one complete transition, put into a fresh Base. The message piece shows that it
    // was refused for the intended reason and not for some other one.
    const std::vector<Case> cases = {
        {"unknown target", {{"from", "A"}, {"to", "C"}, {"when", {{"Go"}}}}, "no state 'C'"},
        {"unknown source", {{"from", "C"}, {"to", "A"}, {"when", {{"Go"}}}}, "no state 'C'"},
        {"unknown parameter",
         {{"from", "A"}, {"to", "B"}, {"when", {{"Speed", ">", 1}}}},
         "no parameter 'Speed'"},
        {"trigger compared", {{"from", "A"}, {"to", "B"}, {"when", {{"Go", "==", 1}}}}, "trigger 'Go'"},
        {"int without comparison", {{"from", "A"}, {"to", "B"}, {"when", {{"State"}}}}, "needs a comparison"},
        {"bool compared", {{"from", "A"}, {"to", "B"}, {"when", {{"On", "==", 1}}}}, "bool 'On'"},
        {"nothing to wait for", {{"from", "A"}, {"to", "B"}}, "condition or an exit time"},
        {"any state without condition",
         {{"from", "any"}, {"to", "B"}, {"exitTime", 1}},
         "any state needs a condition"},
        {"operator without value",
         {{"from", "A"}, {"to", "B"}, {"when", nlohmann::json::parse(R"([["State", "=="]])")}},
         "needs a value"},
        {"bad operator",
         {{"from", "A"}, {"to", "B"}, {"when", {{"State", "~", 1}}}},
         "unknown condition operator"},
        {"infinite threshold", {{"from", "A"}, {"to", "B"}, {"when", {{"State", ">", 1e39}}}}, "condition value"},
        {"negative duration",
         {{"from", "A"}, {"to", "B"}, {"exitTime", 1}, {"duration", -1}},
         "transitions.duration"},
        {"huge exit time", {{"from", "A"}, {"to", "B"}, {"exitTime", 2147483648.0}}, "transitions.exitTime"},
    };
    for (const auto& c : cases) {
        auto j = Base();
        j["layers"][0]["transitions"] = {c.transition};
        try {
            AnimatorController::FromJson(j, "ctl.json", Clip);
            // Reached only when nothing was thrown. It records the failure and lets the other rows
            // run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("ctl.json"), std::string::npos) << c.what;
        }
    }
    auto j = Base();
    // The layer has only A and B, so the default state cannot be found.
    j["layers"][0]["default"] = "Z";
    EXPECT_THROW(AnimatorController::FromJson(j, "t", Clip), std::runtime_error);
    // Starts again from a valid description; otherwise the bad default above would cause the next
    // throw.
    j = Base();
    // These braces make "when" the object {"Go": 1} instead of a list of conditions.
    j["layers"][0]["transitions"] = {{{"from", "A"}, {"to", "B"}, {"when", {{"Go", 1}}}}};
    EXPECT_THROW(AnimatorController::FromJson(j, "t", Clip), std::runtime_error)
        << "conditions must be a list";
    j = Base();
    // The name is already taken by the int parameter. A second one is refused even though its type
    // differs.
    j["parameters"].push_back({{"name", "State"}, {"type", "float"}});
    EXPECT_THROW(AnimatorController::FromJson(j, "t", Clip), std::runtime_error);
}

// The state's clip name "a" leads to a.json in the controller's own folder. B names no clip and
// needs no file.
TEST(AnimatorController, LoadFileResolvesClipsBesideIt) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "ctl.json") << Base().dump();
    std::ofstream(dir.path() / "a.json")
        << R"({"name":"a","length":2,"keys":[{"t":0,"rot":{"Arm":[0,0,0]}}]})";
    auto c = AnimatorController::LoadFile(dir.path() / "ctl.json");
    ASSERT_NE(c->layers[0].states[0].clip, nullptr);
    // The length of 2 appears only in a.json, so it proves that the file was read.
    EXPECT_FLOAT_EQ(c->layers[0].states[0].clip->length, 2);

    // Truncating replaces the good clip, and the temporary stream has closed before the load. A
    // fault in a clip file must fail the load of the controller that uses it.
    std::ofstream(dir.path() / "a.json", std::ios::trunc) << R"({"name":"other","length":2,"keys":[]})";
    EXPECT_THROW(AnimatorController::LoadFile(dir.path() / "ctl.json"), std::runtime_error);
    // With the clip gone the load has to throw, not leave the state with a null clip as it does
    // for a state that names none.
    std::filesystem::remove(dir.path() / "a.json");
    EXPECT_THROW(AnimatorController::LoadFile(dir.path() / "ctl.json"), std::runtime_error);
}

// An unknown state name and a layer index past the end are both refused. The final count of 1
// shows that the refused calls added nothing to A.
TEST(AnimatorController, AddBehaviourChecksTheState) {
    auto c = AnimatorController::FromJson(Base(), "t", Clip);
    EXPECT_THROW(c->AddBehaviour<StateMachineBehaviour>(0, "Nope"), std::invalid_argument);
    EXPECT_THROW(c->AddBehaviour<StateMachineBehaviour>(3, "A"), std::invalid_argument);
    c->AddBehaviour<StateMachineBehaviour>(0, "A");
    EXPECT_EQ(c->layers[0].states[0].behaviours.size(), 1u);
}

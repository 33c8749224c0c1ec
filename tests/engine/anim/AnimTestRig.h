#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "support/TestEngine.h"

namespace anim_test {

/// A clip of length `length` that turns "Arm" about y from `from` to `to` degrees, with events.
inline std::shared_ptr<engine::AnimationClip> ArmClip(
    const std::string& name, float length, bool loop, float from, float to,
    std::vector<std::pair<float, std::string>> events = {}) {
    nlohmann::json j = {
        {"name", name},
        {"length", length},
        {"loop", loop},
        {"keys",
         {{{"t", 0.0}, {"rot", {{"Arm", {0, from, 0}}}}}, {{"t", 1.0}, {"rot", {{"Arm", {0, to, 0}}}}}}}};
    nlohmann::json ev = nlohmann::json::array();
    for (auto& [t, n] : events) ev.push_back({{"t", t}, {"name", n}});
    j["events"] = ev;
    return engine::AnimationClip::FromJson(j, name);
}

/// Records every event it is given, with the frame it came in.
class RecordingReceiver : public engine::Component, public engine::AnimationEventReceiver {
public:
    struct Hit {
        std::string name;
        std::string state;
        uint64_t frame;
        float stateTime;  // the layer's normalised time when the event was delivered
    };
    std::vector<Hit> hits;
    bool OnAnimationEvent(const engine::AnimationEventInfo& info) override {
        auto* a = GetComponent<engine::Animator>();
        hits.push_back({info.event.name, std::string(info.stateName), engine::Time::frameCount(),
                        a->GetCurrentStateInfo(info.layer).normalizedTime});
        return true;
    }
};

/// Writes "enter X" / "exit X" lines into a shared log.
class LoggingBehaviour : public engine::StateMachineBehaviour {
public:
    explicit LoggingBehaviour(std::vector<std::string>& log) : log_(log) {}
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& s, int layer) override {
        log_.push_back("enter " + s.name + "@" + std::to_string(layer));
    }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& s, int layer) override {
        log_.push_back("exit " + s.name + "@" + std::to_string(layer));
    }

private:
    std::vector<std::string>& log_;
};

/// Rig "Rig" > "Arm" > "Hand" in a test engine.
struct Rig {
    testing_support::TestEngine te;
    engine::GameObject* root;
    engine::Transform* arm;
    engine::Transform* hand;

    explicit Rig(bool headless = false) : te(1, {}, headless) {
        root = &te.Create("Rig");
        arm = &te.scene().CreateObject("Arm", root->transform()).transform();
        hand = &te.scene().CreateObject("Hand", *arm).transform();
        hand->SetLocalPosition({0, 0.5f, 0});
    }
    engine::Animator& Attach(std::shared_ptr<const engine::AnimatorController> c) {
        return root->AddComponent<engine::Animator>(std::move(c));
    }
};

/// Yaw of a local rotation in degrees, in (-180, 180].
inline float Yaw(const engine::Quat& q) {
    float y = engine::EulerFromQuat(q).y;
    return y > 180 ? y - 360 : y;
}

}  // namespace anim_test

/*
 * Test doubles for the golfer's animation and ragdoll code: both only record what reaches them, so
 * a test can act first and read the fields afterwards.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RagdollBody.h"
#include "engine/scene/Component.h"

namespace golfer_test {

/// Counts the clip events that reach the figure.
class EventLog : public engine::Component, public engine::AnimationEventReceiver {
public:
    struct Hit {
        // The names are held as strings of their own, so an entry can be read long after the
        // callback has ended.
        std::string name;
        std::string state;
        float stateTime;
    };
    std::vector<Hit> hits;
    bool OnAnimationEvent(const engine::AnimationEventInfo& info) override {
        // The state's time is read during the callback, so it is the moment of the event. The
        // animator has to sit on the same object, because its pointer is used unchecked.
        hits.push_back({info.event.name, std::string(info.stateName),
                        GetComponent<engine::Animator>()->GetCurrentStateInfo(info.layer).normalizedTime});
        return true;
    }
};

/// A bone body that records what the character asks of it (the physics module is not part of
/// these tests).
struct RecordingBody : engine::RagdollBody {
    bool kinematic = true;
    float drag = 0;
    // Impulses add up over calls, while velocitySet keeps only the last value. An impulse does not
    // change what velocity() returns.
    engine::Vec3 impulses{0};
    engine::Vec3 velocitySet{0};
    int resets = 0;
    bool continuous = false;
    bool colliderOn = true;
    int removed = 0;
    void SetKinematic(bool k) override { kinematic = k; }
    bool IsKinematic() const override { return kinematic; }
    void SetDrag(float d) override { drag = d; }
    void AddImpulse(const engine::Vec3& i) override { impulses += i; }
    void SetVelocity(const engine::Vec3& v) override { velocitySet = v; }
    engine::Vec3 velocity() const override { return velocitySet; }
    void ResetVelocities() override { ++resets; }
    void SetContinuousCollision(bool on) override { continuous = on; }
    void SetColliderEnabled(bool on) override { colliderOn = on; }
    void Remove() override { ++removed; }
};

}  // namespace golfer_test

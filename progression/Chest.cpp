/*
 * Runs a chest as a state machine driven by animation events and the open button. Start checks the
 * scene and the animator, then waits in Dropping; DoneDropping leads to Idling, Open to Opening,
 * and DoneOpening back to Idling or, once openCount_ is used up, on to MovingOff. The handlers
 * compare state_ with the state they expect, and log and drop a call that comes at the wrong time.
 * Each successful Open rolls one item, sends it to its grid place and records it in chestItems_,
 * which MoveOff walks to send the items down.
 */
#include "progression/Chest.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "course/EffectsManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "progression/ChestDropper.h"
#include "progression/ChestItem.h"
#include "progression/ChestUI.h"

namespace swingshot {

namespace {
using engine::Vec3;

// The animation states the chest plays and the clip events each must carry.
struct NeededClip {
    const char* state;
    std::vector<const char*> events;
};
// An empty event list still demands the clip itself. MoveOff needs no event because nothing here
// waits for its end: MovingOff is the last state.
const NeededClip kNeededClips[] = {
    {"Drop", {"HitGround", "DoneDropping"}},
    {"Open", {"DoneOpening"}},
    {"MoveOff", {}},
};
// These must match the names passed to SetTrigger in Open and MoveOff. Drop is absent because the
// chest never triggers it.
const char* const kTriggers[] = {"Open", "MoveOff"};

// A skin share gives nothing yet, so the chest rolls again; past this many empty rolls in a row
// the chances leave too little to coins and cards.
constexpr int kMaxRolls = 1000;

const char* StateName(Chest::State s) {
    switch (s) {
        case Chest::State::Dropping: return "Dropping";
        case Chest::State::Idling: return "Idling";
        case Chest::State::Opening: return "Opening";
        case Chest::State::MovingOff: return "MovingOff";
    }
    return "?";
}

EffectsManager& Effects() {
    if (!EffectsManager::Instance) throw std::logic_error("Chest: no EffectsManager for its effects");
    return *EffectsManager::Instance;
}
}  // namespace

// With 5 items, rows is 1 and the last row holds two: index 3 has column 0, so x is 3 left of the
// anchor, then shifted right by 1.5, and index 4 ends 1.5 right of it. When total is a multiple of
// 3, no valid index reaches row == rows, so nothing is shifted.
Vec3 Chest::LandingPosition(const Vec3& anchor, int32_t index, int32_t total) {
    const int32_t row = index / 3;
    const int32_t column = index % 3;
    const int32_t rows = total / 3;
    float x = anchor.x + static_cast<float>(column - 1) * 3.0f;
    // The last, short row is centred.
    if (row == rows) x += static_cast<float>(3 - total % 3) * 1.5f;
    // Here rows counts full rows only. For 5 items the two rows land 1.6 above and 1.6 below the
    // anchor; for 6 they land at its height and 3.2 below.
    const float y = anchor.y - 3.2f * (static_cast<float>(rows) * 0.5f + static_cast<float>(row) - 1.0f);
    return Vec3(x, y, anchor.z);
}

void Chest::CheckScene() const {
    if (!chestUI || !chestDropper || !cardMoveToFirstTranform || !cardMoveToEndTranform) {
        throw std::logic_error("Chest needs its ChestUI, ChestDropper and both item targets");
    }
    if (startingOpenCount < 1) {
        throw std::logic_error("Chest: startingOpenCount is " + std::to_string(startingOpenCount) +
                               "; a chest holds at least one item");
    }
}

void Chest::CheckAnimation() const {
    if (!animator_ || !animator_->controller()) {
        throw std::runtime_error("Chest: its object has no Animator with a controller");
    }
    const engine::AnimatorController& controller = *animator_->controller();
    if (controller.layers.empty()) throw std::runtime_error("Chest: controller " + controller.name + " has no layer");
    // Only the first layer is searched, so the three states have to be there. A state that exists
    // but carries no clip fails the same way as a missing one.
    const engine::AnimatorLayer& base = controller.layers.front();
    for (const NeededClip& need : kNeededClips) {
        const int index = base.FindState(need.state);
        const engine::AnimationClip* clip =
            index < 0 ? nullptr : base.states[static_cast<size_t>(index)].clip.get();
        if (!clip) {
            throw std::runtime_error("Chest: controller " + controller.name + " has no clip for state " + need.state);
        }
        for (const char* event : need.events) {
            const bool found = std::any_of(clip->events.begin(), clip->events.end(),
                                           [event](const engine::AnimationEvent& e) { return e.name == event; });
            if (!found) {
                throw std::runtime_error("Chest: clip " + clip->name + " has no event " + event +
                                         ", so the chest would never leave " + need.state);
            }
        }
    }
    for (const char* trigger : kTriggers) {
        if (controller.FindParameter(trigger) < 0) {
            throw std::runtime_error("Chest: controller " + controller.name + " has no trigger " + trigger);
        }
    }
}

void Chest::Start() {
    CheckScene();
    // CheckAnimation reads animator_, so the lookup has to come before it; a missing Animator is
    // reported there.
    animator_ = GetComponent<engine::Animator>();
    CheckAnimation();
    openCount_ = startingOpenCount;
    chestUI->SetOpenCount(openCount_);
    state_ = State::Dropping;
    engine::Log::Info("chest: dropping, " + std::to_string(openCount_) + " openings");
}

// Returns true for a name the chest knows, even when the handler then ignores the event because of
// the state. False means the name is not one of the chest's.
bool Chest::OnAnimationEvent(const engine::AnimationEventInfo& info) {
    const std::string& name = info.event.name;
    if (name == "HitGround") {
        HitGround();
    } else if (name == "DoneDropping") {
        DoneDropping();
    } else if (name == "DoneOpening") {
        DoneOpening();
    } else {
        return false;
    }
    return true;
}

bool Chest::Expect(State expected, const char* event) const {
    if (state_ == expected) return true;
    // A clip edited out of step with the chest: say so and keep the chest where it is.
    engine::Log::Error(std::string("Chest: ") + event + " while " + StateName(state_) + " (expected " +
                       StateName(expected) + "); ignored");
    return false;
}

// Leaves the state at Dropping, since DoneDropping expects to find it there when the same clip
// ends.
void Chest::HitGround() {
    if (!Expect(State::Dropping, "HitGround")) return;
    Effects().SpawnSmokeRing(transform().position() + Vec3(0, 0.1f, 0), Vec3(4), Vec3(0, 1, 0));
    engine::Log::Info("chest: hit the ground");
}

void Chest::DoneDropping() {
    if (!Expect(State::Dropping, "DoneDropping")) return;
    state_ = State::Idling;
    chestUI->ShowOpenButton();
    engine::Log::Info("chest: idle, open shown");
}

void Chest::Open() {
    if (state_ != State::Idling) {
        engine::Log::Warning(std::string("chest: open while ") + StateName(state_) + "; ignored");
        return;
    }
    // Rolled first: a roll that fails leaves the chest idle with its open button, not stuck opening.
    ChestItem& item = DropItem();
    state_ = State::Opening;
    chestUI->HideOpenButton();
    animator_->SetTrigger("Open");
    Effects().SpawnStreamers(Vec3(0, 1, 0), Vec3(1), Vec3(0, 1, 0));
    // AddItem works out the item's index from openCount_, so the count goes down only afterwards.
    // With 5 openings the first item gets 5 - 5 = 0 and the second 5 - 4 = 1.
    AddItem(item);
    --openCount_;
    chestUI->SetOpenCount(openCount_);
}

void Chest::DoneOpening() {
    if (!Expect(State::Opening, "DoneOpening")) return;
    state_ = State::Idling;
    // Open has already counted this opening, so 0 means the last item is out. MoveOff then
    // replaces the Idling set just above.
    if (openCount_ <= 0) {
        MoveOff();
    } else {
        chestUI->ShowOpenButton();
        engine::Log::Info("chest: idle, open shown");
    }
}

void Chest::MoveOff() {
    state_ = State::MovingOff;
    animator_->SetTrigger("MoveOff");
    chestUI->ShowCollectButton();
    chestUI->HideOpenCount();
    float delay = 0;
    // Newest item first: with 5 items the last one given gets delay 0 and the first one 0.2.
    for (auto it = chestItems_.rbegin(); it != chestItems_.rend(); ++it) {
        (*it)->DelayedMoveDown(delay);
        delay += 0.05f;
    }
    engine::Log::Info("chest: moving off");
}

// Gives back a real item or throws, so callers need no null check. Even if 99 of 100 rolls came up
// empty, 1000 misses in a row would happen only about 4 times in 100,000.
ChestItem& Chest::DropItem() {
    for (int i = 0; i < kMaxRolls; ++i) {
        if (ChestItem* item = chestDropper->Drop()) return *item;
    }
    throw std::runtime_error("Chest: " + std::to_string(kMaxRolls) + " rolls in a row gave no item");
}

void Chest::AddItem(ChestItem& item) {
    engine::Transform& t = item.transform();
    // At zero scale the item cannot be seen while it is put at its starting point, a fixed world
    // position that does not follow the chest's transform.
    t.SetLocalScale(Vec3(0));
    t.SetPosition(Vec3(0, 1, 0));
    const int32_t index = startingOpenCount - openCount_;
    const Vec3 end = LandingPosition(cardMoveToEndTranform->transform().position(), index, startingOpenCount);
    item.ShowAndMoveTo(cardMoveToFirstTranform->transform().position(), end, [] {});
    chestItems_.push_back(&item);
    engine::Log::Info("chest: item " + std::to_string(index + 1) + " of " + std::to_string(startingOpenCount) + " " +
                      item.Describe());
}

}  // namespace swingshot

#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace swingshot {

class ChestDropper;
class ChestItem;
class ChestUI;

/// The chest of the chest scene. It drops in, is opened a set number of times (each opening
/// rolls one item that flies out into a grid), then moves off. Its animation clips drive it:
/// the events "HitGround" and "DoneDropping" in the drop clip, "DoneOpening" in the open clip.
/// Needs the EffectsManager for its smoke ring and streamers.
class Chest : public engine::Component, public engine::AnimationEventReceiver {
public:
    enum class State { Dropping = 0, Idling = 1, Opening = 2, MovingOff = 3 };

    /// Buttons and counter. Scene data.
    ChestUI* chestUI = nullptr;
    /// Items in this chest, 1 or more. Scene data.
    int32_t startingOpenCount = 0;
    /// Where a new item first flies to. Scene data.
    engine::GameObject* cardMoveToFirstTranform = nullptr;
    /// Anchor of the grid of landed items. Scene data.
    engine::GameObject* cardMoveToEndTranform = nullptr;
    /// Rolls the items. Scene data.
    ChestDropper* chestDropper = nullptr;

    /// The landing place of item `index` (from 0) of `total` in the grid anchored at `anchor`:
    /// rows of three, 3 apart and 3.2 above one another, a last short row centred.
    static engine::Vec3 LandingPosition(const engine::Vec3& anchor, int32_t index, int32_t total);

    /// Checks its scene data and its animation (the three clips and their events), sets the
    /// openings and shows the count. Throws std::logic_error or std::runtime_error naming what
    /// is missing.
    void Start() override;
    bool OnAnimationEvent(const engine::AnimationEventInfo& info) override;

    /// Opens once (the open button): only while idling.
    void Open();
    /// The drop's touch-down: a smoke ring under the chest.
    void HitGround();
    /// The drop has ended: the chest can be opened.
    void DoneDropping();
    /// An opening has ended: the open button again, or off the chest goes after the last.
    void DoneOpening();

    State state() const { return state_; }
    /// Openings left.
    int32_t openCount() const { return openCount_; }
    /// Items given so far, in order.
    const std::vector<ChestItem*>& chestItems() const { return chestItems_; }
    engine::Animator* animator() const { return animator_; }

private:
    void CheckScene() const;
    void CheckAnimation() const;
    bool Expect(State expected, const char* event) const;
    void AddItem(ChestItem& item);
    ChestItem& DropItem();
    void MoveOff();

    State state_ = State::Dropping;
    int32_t openCount_ = 0;
    engine::Animator* animator_ = nullptr;
    std::vector<ChestItem*> chestItems_;
};

}  // namespace swingshot

#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace swingshot {

/// The flick-up hint: a hand that sweeps up and jumps back down, over and over. Used by the
/// tutorial while the player aims.
class ControlsHelper2 : public engine::Component {
public:
    /// The hand picture (a UI element with a RectTransform). Scene data.
    engine::GameObject* hand = nullptr;
    /// The hint is up.
    bool showing = false;
    /// The hand's anchored position when created, canvas units.
    engine::Vec3 handStartPos{0};
    /// The running sweep loop; none while hidden.
    engine::SequenceHandle handMoveSequence;

    /// Local heights of the sweep's top and of the jump back, canvas units.
    static constexpr float kTopY = 200.0f;
    /// Anchored height the hand jumps back to, canvas units.
    static constexpr float kBottomY = -430.0f;

    /// Remembers the hand's position and hides itself; throws when the hand has no RectTransform.
    void Awake() override;
    /// Stops the loop.
    void OnDestroy() override;
    /// Shows the hint and starts its loop, unless it is up already.
    void Show();
    /// Stops the loop and hides the hint, when it is up.
    void Hide();
};

}  // namespace swingshot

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
    bool showing = false;
    /// The hand's anchored position when created, canvas units.
    engine::Vec3 handStartPos{0};
    engine::Vec3 handLastPos{0};
    float handSpeed = 0;
    float handMoveAmount = 0;
    float startTime = 0;
    /// The running sweep loop; none while hidden.
    engine::SequenceHandle handMoveSequence;

    /// Local heights of the sweep's top and of the jump back, canvas units.
    static constexpr float kTopY = 200.0f;
    static constexpr float kBottomY = -430.0f;

    /// Remembers the hand's position and hides itself; throws when the hand has no RectTransform.
    void Awake() override;
    void OnDestroy() override;
    void Show();
    void Hide();
};

}  // namespace swingshot

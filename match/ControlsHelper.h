#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace swingshot {

/// The hold-and-pull hint: a hand that grows and shrinks once a second until the player aims.
/// Shown by the round flow when shooting starts.
class ControlsHelper : public engine::Component {
public:
    /// The hand picture (a UI element). Scene data.
    engine::GameObject* hand = nullptr;
    bool showing = false;
    /// The hand's anchored position when created, canvas units.
    engine::Vec3 handStartPos{0};
    engine::Vec3 handLastPos{0};
    float handSpeed = 0;
    float handMoveAmount = 0;
    float startTime = 0;
    /// The running scale loop; none while hidden.
    engine::SequenceHandle handScaleSequence;

    /// Remembers the hand's position and hides itself.
    void Awake() override;
    void OnDestroy() override;
    void Show();
    void Hide();
};

}  // namespace swingshot

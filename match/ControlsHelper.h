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
    /// The hint is up.
    bool showing = false;
    /// The hand's anchored position when created, canvas units.
    engine::Vec3 handStartPos{0};
    /// The running scale loop; none while hidden.
    engine::SequenceHandle handScaleSequence;

    /// Remembers the hand's position and hides itself.
    void Awake() override;
    /// Stops the loop.
    void OnDestroy() override;
    /// Shows the hint and starts its loop, unless it is up already.
    void Show();
    /// Stops the loop and hides the hint, when it is up.
    void Hide();
};

}  // namespace swingshot

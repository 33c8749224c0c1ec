#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace swingshot {

class PlayerController;
class Pulse;

/// The local golfer's combo gauge: a third per scoring shot in a row; full at three, when the
/// "X2" label pulses. Shown while the golfer is idle, aiming or shooting.
class ComboMeter : public engine::Component {
public:
    /// Scene data.
    engine::Image* progressBar = nullptr;
    PlayerController* player = nullptr;
    engine::GameObject* container = nullptr;
    /// The multiplier label's pulse. Scene data, optional.
    Pulse* multiplyerText = nullptr;
    bool full = false;

    void Update() override;
    /// Fill = count ÷ 3; pulses once it reaches full, stops and rests at scale 1 when it drops.
    void SetComboCount(int count);
};

}  // namespace swingshot

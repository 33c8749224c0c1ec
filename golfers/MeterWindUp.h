#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace swingshot {

/// The wind-up gauge of the swipe shot: a filled image showing the wind-up from 0 to 1.
class MeterWindUp : public engine::Component {
public:
    /// The filled image. Scene data.
    engine::Image* fill = nullptr;
    float percent = 0;

    /// Empty and hidden.
    void Start() override;
    /// Pops in over 0.2 s (OutBack).
    void Show();
    /// Empties and shrinks away over 0.1 s.
    void Hide();
    /// Hide after `delay` seconds.
    void DelayedHide(float delay);
    /// Stores `p` and fills the image to it.
    void SetPercent(float p);
    float GetPercent() const { return percent; }
};

}  // namespace swingshot

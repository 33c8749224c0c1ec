#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

class Skins;

/// Turns the pointer into the skins screen's ring gestures: a press in the lower half of the
/// screen takes the ring, horizontal movement turns it, the release lets it coast. Presses in the
/// top fifth and on buttons are left to the buttons. Reads every timestamped pointer event of the
/// frame, so a swipe reads the same whatever the frame rate.
class SkinsTouches : public engine::Component {
public:
    /// Where the gestures go. Scene data.
    Skins* skins = nullptr;
    /// 0: the ring receives gestures; another value keeps them from it (a menu over the ring).
    int menuIndex = 0;

    /// Throws std::logic_error without `skins`.
    void Start() override;
    /// Reads this frame's pointer events in order.
    void Update() override;

    /// The starting point becomes the pointer's position now.
    void ResetStartingPoint();
    /// Stores `menuIndex` and ends any gesture on the ring.
    void SetMenuIndex(int index);

    bool mouseDown() const { return mouseDown_; }
    bool touching() const { return touching_; }
    /// Screen pixels, origin bottom-left.
    engine::Vec2 startingPoint() const { return startingPoint_; }
    engine::Vec2 lastPoint() const { return lastPoint_; }

private:
    void Press(engine::Vec2 p, double age);
    void Move(engine::Vec2 p, double age);
    void Release(engine::Vec2 p, double age);
    engine::Vec2 Delta(engine::Vec2 from, engine::Vec2 to) const;

    bool mouseDown_ = false, touching_ = false;
    engine::Vec2 startingPoint_{0}, lastPoint_{0};
};

}  // namespace swingshot

/*
 * Rocks a label around its Start rotation; each frame's angles come from absolute game time, not
 * from the previous frame, so errors don't add up.
 */
#include "match/VsText.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"

namespace swingshot {

void VsText::Start() { startRotation = transform().localEulerAngles(); }

void VsText::Update() {
    const float t = engine::Time::time();
    transform().SetLocalEulerAngles(startRotation +
                                    engine::Vec3(angle * std::sin(2 * speed * t), 3 * angle * std::cos(speed * t), 0));
}

}  // namespace swingshot

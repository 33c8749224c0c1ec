/*
 * Resets the scale before starting the tween, so each enabling replays it from startScale.
 */
#include "kit/ScaleOnEnable.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace swingshot {

void ScaleOnEnable::OnEnable() {
    transform().SetLocalScale(startScale);
    engine::Tweens::Scale(transform(), targetScale, duration)->SetEase(ease);
}

}  // namespace swingshot

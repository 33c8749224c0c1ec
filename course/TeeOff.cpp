/*
 * Slides a pad between its recorded start position and its playing height with tweens, some of
 * them started by delayed calls.
 */
#include "course/TeeOff.h"

#include "engine/tween/Tweens.h"

namespace swingshot {

void TeeOff::Awake() {
    startPos = transform().position();
}

void TeeOff::MoveIn(float delay) {
    Invoke("MoveIn", delay, [this] { MoveIn(); });
}

void TeeOff::MoveIn() {
    // Taking x and z from startPos makes the move purely vertical; OutBack overshoots moveInY
    // before settling.
    engine::Tweens::Move(transform(), engine::Vec3(startPos.x, moveInY, startPos.z), 1.5f)
        ->SetEase(engine::Ease::OutBack);
}

void TeeOff::MoveOut() {
    engine::Tweens::Move(transform(), startPos, 2.0f);
}

void TeeOff::Eliminate() {
    meshColor = eliminatedMeshColor;
    Invoke("MoveOut", 0.7f, [this] { MoveOut(); });
}

}  // namespace swingshot

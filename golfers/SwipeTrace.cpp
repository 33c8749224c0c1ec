/*
 * Moves a particle emitter with the pointer while input is enabled. Show and Stop switch both the
 * following and the emitter, and Update then tells a new press from a held pointer.
 */
#include "golfers/SwipeTrace.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void SwipeTrace::Start() { Stop(); }

void SwipeTrace::Show() {
    inputEnabled = true;
    if (particleSystem) particleSystem->Play();
}

void SwipeTrace::Stop() {
    inputEnabled = false;
    if (particleSystem) particleSystem->Stop();
}

void SwipeTrace::MoveUnderPointer(const engine::Vec3& pointer) {
    if (engine::Camera* cam = engine::Camera::main()) {
        transform().SetPosition(cam->ScreenToWorldPoint(engine::Vec3(pointer.x, pointer.y, 1.0f)));
    }
}

void SwipeTrace::Update() {
    if (!inputEnabled) return;
    const engine::Vec2 p = engine::Input::PointerPosition();
    const engine::Vec3 pointer(p.x, p.y, 0);
    if (engine::Input::PointerPressed()) {
        startMousePos = lastMousePos = pointer;
        // The old trail is cleared and the emitter stopped before the jump to the new press point,
        // so that no particles are emitted between the two places; it plays again only after the
        // move.
        if (particleSystem) {
            particleSystem->Clear();
            particleSystem->Stop();
        }
        MoveUnderPointer(pointer);
        if (particleSystem) particleSystem->Play();
    } else if (engine::Input::PointerHeld()) {
        MoveUnderPointer(pointer);
        lastMousePos = pointer;
    }
}

}  // namespace swingshot

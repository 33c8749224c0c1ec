/*
 * Holds a green back until the main camera is in place, then announces it and scales its rings in
 * one by one. Scaling in and out share one routine id, so a new sequence stops the one before it.
 */
#include "course/Green.h"

#include "course/GreenArea.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace swingshot {

engine::Event<Green&> Green::OnAppeared;

void Green::Start() {
    HideBeamParticles();
    StartRoutine(AppearRoutine());
}

engine::Routine Green::AppearRoutine() {
    for (;;) {
        const engine::Camera* camera = engine::Camera::main();
        // For a green at z 100 the wait ends once the camera's z is 80 or less.
        if (!camera || camera->transform().position().z <= transform().position().z - 20.0f) break;
        co_await engine::WaitFrame();
    }
    // Set before the event so that subscribers already see appeared() as true.
    appeared_ = true;
    OnAppeared.Invoke(*this);
    ScaleIn();
    ShowBeamParticles();
}

void Green::ScaleIn() {
    StopRoutine(scale_);
    scale_ = StartRoutine(ScaleRoutine(true));
}

void Green::ScaleOut() {
    StopRoutine(scale_);
    scale_ = StartRoutine(ScaleRoutine(false));
}

engine::Routine Green::ScaleRoutine(bool in) {
    for (GreenArea* area : greenAreas) {
        if (in)
            area->ScaleIn();
        else
            area->ScaleOut();
        co_await engine::WaitSeconds(in ? 0.15f : 0.1f);
    }
}

void Green::Show() {
    ScaleIn();
    ShowBeamParticles();
}

void Green::Hide() {
    ScaleOut();
    HideBeamParticles();
}

void Green::Reset() {
    for (GreenArea* area : greenAreas) area->ShowVisuals();
}

}  // namespace swingshot

/*
 * Places a figure in front of a rig's camera and decides in which frames that camera draws. Setup
 * makes the first request and resets the counters; Update then either asks for a few more pictures
 * and freezes the figure, or keeps asking at the chosen rate.
 */
#include "shop/UI3DRendererCam.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace swingshot {

namespace {
// A still figure is drawn over its first frames: the animator poses it only once it has run.
constexpr int kStillFrames = 3;
constexpr engine::Vec3 kCameraOffset{0, 1.0f, -3.4f};
constexpr engine::Vec3 kLookAtOffset{0, 0.92f, 0};
}  // namespace

void UI3DRendererCam::Setup(const engine::ObjectTemplate& goToSpawn, std::shared_ptr<engine::RenderTexture> tex) {
    camera_ = gameObject().GetComponentInChildren<engine::Camera>(true);
    if (!camera_) throw std::logic_error("UI3DRendererCam: the rig " + gameObject().name + " has no camera");
    engine::GameObject& copy = goToSpawn.Instantiate(transform());
    copy.transform().SetLocalPosition(engine::Vec3(0));
    copy.transform().SetRotation(engine::QuatFromEuler(engine::Vec3(0, 180, 0)));
    figure_ = engine::Ref<engine::GameObject>(&copy);
    camera_->targetTexture = std::move(tex);
    camera_->drawOnRequest = true;
    camera_->RequestDraw();
    stillFramesLeft_ = kStillFrames;
    // Both counters restart, so the new figure gets its full run of still frames or a full
    // interval.
    sinceDraw_ = 0;
}

void UI3DRendererCam::Update() {
    if (!camera_) return;
    if (framesPerSecond <= 0) {
        if (stillFramesLeft_ <= 0) return;
        camera_->RequestDraw();
        // Three updates each request a picture, and the third also stops the animators; later
        // updates return above.
        if (--stillFramesLeft_ == 0) FreezeFigure();
        return;
    }
    sinceDraw_ += engine::Time::unscaledDeltaTime();
    if (sinceDraw_ < 1.0f / framesPerSecond) return;
    // The overshoot is dropped, so framesPerSecond is an upper limit: at 30 a second with 0.02 s
    // frames, every second frame draws, which makes 25 a second.
    sinceDraw_ = 0;
    camera_->RequestDraw();
}

void UI3DRendererCam::FreezeFigure() {
    // A still picture needs no animation: stopping it keeps the screen from redrawing for it.
    if (engine::GameObject* f = figure_.Get()) {
        for (engine::Animator* a : f->GetComponentsInChildren<engine::Animator>(true)) a->SetEnabled(false);
    }
}

engine::ObjectTemplate UI3DRendererCam::DefaultTemplate(engine::Color background) {
    return engine::ObjectTemplate("PreviewRig", [background](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& rig = scene.CreateObject("PreviewRig");
        rig.AddComponent<UI3DRendererCam>();
        engine::GameObject& camObject = scene.CreateObject("PreviewCamera", rig.transform());
        camObject.transform().SetLocalPosition(kCameraOffset);
        camObject.transform().SetLocalRotation(engine::LookRotation(kLookAtOffset - kCameraOffset, engine::Vec3(0, 1, 0)));
        engine::Camera& cam = camObject.AddComponent<engine::Camera>();
        cam.fieldOfView = 31;
        cam.nearClipPlane = 0.3f;
        // In a square picture, 31 degrees reach about 2.2 m to each side at 8 m, less than the 5 m
        // to the next rig.
        cam.farClipPlane = 8;
        cam.clearFlags = engine::CameraClear::SolidColor;
        cam.backgroundColor = background;
        cam.drawOnRequest = true;
        return rig;
    });
}

}  // namespace swingshot

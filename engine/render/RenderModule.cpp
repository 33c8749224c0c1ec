/*
 * Decides each frame whether drawing is worthwhile, and if so renders, optionally captures, and
 * presents. OnRender gathers the frame's scenes, size and time, then weighs the rate limits
 * against FrameChanged, which compares with what the last drawn frame recorded.
 */
#include "engine/render/RenderModule.h"

#include <epoxy/gl.h>

#include <chrono>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/LookChange.h"
#include "engine/scene/Transform.h"

namespace engine {

RenderModule::RenderModule(Engine& engine, RenderSurface surface)
    : engine_(engine), surface_(std::move(surface)), renderer_(std::make_unique<GlRenderer>(surface_.gles)) {
    if (!surface_.drawableSize || !surface_.present) {
        throw std::invalid_argument("RenderModule: the surface needs a size and a present function");
    }
}

// Members die in reverse order, so renderer_ goes before surface_, whose keepAlive still holds the
// context.
RenderModule::~RenderModule() = default;

// The comparison is with the last drawn frame, not the last call, so a change seen during a
// skipped frame still counts later.
bool RenderModule::FrameChanged(const RenderFrame& f) const {
    const InputState& in = Input::State();
    return Transform::LatestChange() != drawnTransforms_ || LookChange::Latest() != drawnLooks_ ||
           engine_.tweens().ActiveCount() > 0 ||
           in.pointerPressed() || in.pointerHeld() || in.pointerReleased() || f.scenes != drawnScenes_ ||
           f.activeScene != drawnActive_ || f.screenWidth != drawnWidth_ || f.screenHeight != drawnHeight_;
}

void RenderModule::OnRender() {
    const auto start = std::chrono::steady_clock::now();
    RenderFrame f;
    f.scenes = engine_.scenes().loadedScenes();
    f.activeScene = &engine_.scenes().activeScene();
    surface_.drawableSize(f.screenWidth, f.screenHeight);
    // Water and grass follow the clock of ambient motion, which holds while the screen rests.
    const AmbientRest& rest = engine_.ambientRest();
    // At clock 100 s with 20 s rested this gives 80, so motion resumes without a jump.
    f.time = static_cast<float>(engine_.clock().time - rest.restedGameSeconds());
    const double now = engine_.clock().unscaledTime;
    // At rest only a change is drawn: the time-animated water and grass hold too.
    const bool due = !rest.resting() && (stillFramesPerSecond <= 0 || now - drawnAt_ >= 1.0 / stillFramesPerSecond);
    const InputState& in = Input::State();
    const bool touched = in.pointerPressed() || in.pointerHeld() || in.pointerReleased();
    const bool idleDue = idleFramesPerSecond <= 0 || touched || now - drawnAt_ >= 1.0 / idleFramesPerSecond;
    // The idle cap outranks even a change: at 10 frames a second, a change 0.05 s after a draw
    // waits until 0.1 s. A capture request overrides both limits.
    if (!captureRequested_ && ((!due && !FrameChanged(f)) || !idleDue)) {
        lastFrameDrawn_ = false;
        lastDrawMs_ = 0;
        return;
    }
    lastFrameDrawn_ = true;
    drawnAt_ = now;
    // Recorded before rendering, so a change made during Render counts as new next time.
    drawnTransforms_ = Transform::LatestChange();
    drawnLooks_ = LookChange::Latest();
    drawnScenes_ = f.scenes;
    drawnActive_ = f.activeScene;
    drawnWidth_ = f.screenWidth;
    drawnHeight_ = f.screenHeight;
    renderer_->Render(f);
    if (finishEachFrame) glFinish();
    lastDrawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Pixels are read before present, since a swap may leave the back buffer undefined. With an
    // empty surface the request stays pending.
    if (captureRequested_ && f.screenWidth > 0 && f.screenHeight > 0) {
        captured_ = renderer_->ReadScreenPixels(f.screenWidth, f.screenHeight);
        capturedWidth_ = f.screenWidth;
        capturedHeight_ = f.screenHeight;
        captureRequested_ = false;
    }
    surface_.present();
}

}  // namespace engine

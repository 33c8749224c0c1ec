#include "engine/render/RenderModule.h"

#include <epoxy/gl.h>

#include <chrono>
#include <stdexcept>

#include "engine/loop/Engine.h"

namespace engine {

RenderModule::RenderModule(Engine& engine, RenderSurface surface)
    : engine_(engine), surface_(std::move(surface)), renderer_(std::make_unique<GlRenderer>(surface_.gles)) {
    if (!surface_.drawableSize || !surface_.present) {
        throw std::invalid_argument("RenderModule: the surface needs a size and a present function");
    }
}

RenderModule::~RenderModule() = default;

void RenderModule::OnRender() {
    const auto start = std::chrono::steady_clock::now();
    RenderFrame f;
    f.scenes = engine_.scenes().loadedScenes();
    f.activeScene = &engine_.scenes().activeScene();
    surface_.drawableSize(f.screenWidth, f.screenHeight);
    f.time = static_cast<float>(engine_.clock().time);
    renderer_->Render(f);
    if (finishEachFrame) glFinish();
    lastDrawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (captureRequested_ && f.screenWidth > 0 && f.screenHeight > 0) {
        captured_ = renderer_->ReadScreenPixels(f.screenWidth, f.screenHeight);
        capturedWidth_ = f.screenWidth;
        capturedHeight_ = f.screenHeight;
        captureRequested_ = false;
    }
    surface_.present();
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/EngineModule.h"
#include "engine/render/GlRenderer.h"

namespace engine {

class Engine;

/// Where the renderer draws: the window's GL context, made current by the platform layer.
struct RenderSurface {
    /// Drawable size in pixels, asked every frame.
    std::function<void(int& width, int& height)> drawableSize;
    /// Shows the finished frame (swaps buffers).
    std::function<void()> present;
    /// The context speaks OpenGL ES rather than desktop GL.
    bool gles = false;
    /// Held until the renderer is gone, keeping the context alive for its clean-up.
    std::shared_ptr<void> keepAlive;
};

/// Draws every frame after LateUpdate and presents it. Can keep a copy of a frame's pixels
/// (for screenshots), taken before the buffers are swapped.
class RenderModule : public EngineModule {
public:
    /// Builds the GL backend in the surface's current context; throws std::runtime_error when
    /// the shaders do not build.
    RenderModule(Engine& engine, RenderSurface surface);
    ~RenderModule() override;

    void OnRender() override;

    /// Keeps the pixels of the next frame drawn.
    void RequestCapture() { captureRequested_ = true; }
    /// The last captured frame as RGBA rows from the bottom up; empty before any capture.
    const std::vector<uint8_t>& capturedPixels() const { return captured_; }
    int capturedWidth() const { return capturedWidth_; }
    int capturedHeight() const { return capturedHeight_; }
    /// Wall-clock milliseconds of the last frame's drawing, through glFinish when `finishEachFrame`.
    double lastDrawMilliseconds() const { return lastDrawMs_; }
    /// Waits for the GPU every frame so that lastDrawMilliseconds covers the whole draw (benchmarks).
    bool finishEachFrame = false;
    GlRenderer& renderer() { return *renderer_; }

private:
    Engine& engine_;
    RenderSurface surface_;
    std::unique_ptr<GlRenderer> renderer_;
    bool captureRequested_ = false;
    std::vector<uint8_t> captured_;
    int capturedWidth_ = 0, capturedHeight_ = 0;
    double lastDrawMs_ = 0;
};

}  // namespace engine

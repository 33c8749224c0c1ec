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
    /// A still screen (no transform moved, no text or object switched (LookChange), no tween ran,
    /// no pointer, scene or size change since the last drawn frame) is drawn at most this many times a real second, so a menu left alone
    /// costs next to nothing; time-animated water and grass then step at that rate. A capture
    /// request always draws. 0 draws every frame. A screen at rest (see AmbientRest) is drawn
    /// only when something changed.
    float stillFramesPerSecond = 5;
    /// Screens that only idle (a menu or panel with its ambient animation) may ask for a cap: while
    /// above 0, frames are drawn at most this many times a real second unless a pointer is down or
    /// was released this frame. 0 (the default) leaves moving screens at full rate.
    float idleFramesPerSecond = 0;
    /// Whether the last OnRender drew and presented a frame.
    bool lastFrameDrawn() const { return lastFrameDrawn_; }
    GlRenderer& renderer() { return *renderer_; }

private:
    bool FrameChanged(const RenderFrame& f) const;

    Engine& engine_;
    RenderSurface surface_;
    std::unique_ptr<GlRenderer> renderer_;
    bool captureRequested_ = false;
    std::vector<uint8_t> captured_;
    int capturedWidth_ = 0, capturedHeight_ = 0;
    double lastDrawMs_ = 0;
    bool lastFrameDrawn_ = false;
    // What the last drawn frame showed, to tell a still screen.
    uint64_t drawnTransforms_ = 0;
    uint64_t drawnLooks_ = 0;
    std::vector<Scene*> drawnScenes_;
    Scene* drawnActive_ = nullptr;
    int drawnWidth_ = 0, drawnHeight_ = 0;
    double drawnAt_ = 0;
};

}  // namespace engine

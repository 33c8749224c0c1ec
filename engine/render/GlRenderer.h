#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Scene;

/// What one frame draws: every loaded scene, the environment of the active one, the drawable
/// size of the screen in pixels and the game time for animated materials.
struct RenderFrame {
    std::vector<Scene*> scenes;
    Scene* activeScene = nullptr;
    /// Drawable size of the screen, pixels (0 skips screen cameras and the UI).
    int screenWidth = 0;
    int screenHeight = 0;
    float time = 0;
};

/// The parts of a frame, in the order a camera draws them (the UI last, over every camera).
enum class RenderPass { Opaque, Grass, Sky, Transparent, Effects, Ui };
inline constexpr int kRenderPassCount = 6;
const char* RenderPassName(RenderPass pass);

/// Counts of the last frame, for benchmarks and checks.
struct RenderStats {
    /// Cameras drawn, draw calls issued and triangles sent.
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    /// The same per pass, summed over cameras; milliseconds only with GlRenderer::timePasses.
    struct Pass {
        int drawCalls = 0;
        int triangles = 0;
        double milliseconds = 0;
    };
    Pass passes[kRenderPassCount];
};

/// The OpenGL backend: draws cameras (to the screen or their render textures) and then the UI
/// canvases, from the state of the scene's components. Needs a current GL 3.3 core (or ES 3.0)
/// context; the only place that calls OpenGL.
class GlRenderer {
public:
    /// Compiles the shaders for desktop GL or GLES; throws std::runtime_error with the compiler
    /// log when a shader does not build.
    explicit GlRenderer(bool gles);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws every camera and canvas of the frame into the current context.
    void Render(const RenderFrame& frame);
    /// The screen's pixels as RGBA rows from the bottom up; call before the buffers are swapped.
    std::vector<uint8_t> ReadScreenPixels(int width, int height) const;
    /// GL_RENDERER and GL_VERSION of the context.
    std::string DescribeContext() const;
    const RenderStats& stats() const { return stats_; }
    /// Waits for the GPU around every pass so that each one's time can be told apart
    /// (benchmarks only: it stops the driver from overlapping the passes).
    bool timePasses = false;
    /// Finds the diffuse light of single-sided lit meshes at their corners instead of at every
    /// pixel (the highlight, rim and fog stay per pixel: they do not interpolate over large
    /// triangles): on a driver that shades on the CPU the pixels are most of a frame's cost.
    /// Starts true on such a driver (llvmpipe, softpipe, SwiftShader); a GPU lights every pixel.
    bool lightPerVertex = false;
    /// Whether the driver's name (GL_RENDERER) is one of the CPU rasterisers.
    static bool IsSoftwareDriver(const std::string& rendererName);

    /// Library objects behind this interface; defined in the source file.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace engine

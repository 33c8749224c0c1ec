#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderTexture;

/// What a camera draws behind the scene.
enum class CameraClear { Sky, SolidColor };

/// A perspective camera looking along its object's forward (+z) axis. The one whose object is
/// tagged "MainCamera" is the main camera. Cameras with a target texture draw into it, the others
/// to the screen, in order of `depth`.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Sky;
    /// Clear colour for SolidColor (alpha kept in render textures).
    Color backgroundColor = Color(0.2f, 0.3f, 0.4f, 1);
    /// Drawing order among cameras, lower first.
    int depth = 0;
    /// Layers this camera draws (bit per layer).
    uint32_t cullingMask = ~0u;
    /// Draws into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    /// For a texture camera whose picture seldom changes (a menu preview): it draws only at the
    /// first drawn frame after each RequestDraw(), and its texture keeps the last picture between.
    bool drawOnRequest = false;

    /// Asks a drawOnRequest camera for one more picture.
    void RequestDraw() { drawRequested_ = true; }
    /// Whether the renderer should draw this camera now; a request is used up by the answer.
    bool TakeDrawTurn() {
        if (!drawOnRequest) return true;
        const bool requested = drawRequested_;
        drawRequested_ = false;
        return requested;
    }

    /// The first active camera tagged "MainCamera" in the loaded scenes, null when none.
    static Camera* main();

    /// Pixel size of what the camera draws into: the target texture or the screen.
    Vec2 pixelSize() const;
    float aspect() const;
    Mat4 projectionMatrix() const;
    /// World to view space (view space looks along +z, x right, y up).
    Mat4 worldToCameraMatrix() const;
    /// World point to pixels (origin bottom-left) with z = distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// Pixels (origin bottom-left) and z = distance in front of the camera to a world point.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;

private:
    /// Every live camera: many components ask for the main camera each frame, and a walk over
    /// the whole scene tree for it cost more than the rest of a headless match.
    static std::vector<Camera*>& Live();
    bool drawRequested_ = false;
};

}  // namespace engine

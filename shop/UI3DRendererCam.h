#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace swingshot {

/// A preview's camera rig: an object with a camera among its children. Setup puts a figure at
/// the rig's origin, facing the camera, and points the camera at the preview's texture. The
/// camera draws only when asked: a still preview a few frames once its figure has posed, an
/// animated one `framesPerSecond` times a second (real time).
class UI3DRendererCam : public engine::Component {
public:
    /// Pictures a second for a moving figure; 0 draws a still picture once and stops the
    /// figure's animation. Set by the UI3DRenderer before Setup.
    float framesPerSecond = 0;

    /// Builds a copy of `goToSpawn` as a child at local zero, turned to world rotation 180°
    /// about the vertical (towards the camera), and sets the first camera among the rig's
    /// children to draw into `tex`. Throws std::logic_error when the rig has no camera.
    void Setup(const engine::ObjectTemplate& goToSpawn, std::shared_ptr<engine::RenderTexture> tex);

    void Update() override;

    /// The figure built by Setup, null before.
    engine::GameObject* figure() const { return figure_.Get(); }
    engine::Camera* camera() const { return camera_; }

    /// A rig template: a camera 3.4 m in front of the figure's face at chest height, looking at
    /// it over a solid `background` (alpha kept), seeing no farther than 8 m, so that a rig 5 m
    /// away stays out of its picture.
    static engine::ObjectTemplate DefaultTemplate(engine::Color background);

private:
    void FreezeFigure();

    engine::Camera* camera_ = nullptr;
    engine::Ref<engine::GameObject> figure_;
    int stillFramesLeft_ = 0;
    float sinceDraw_ = 0;
};

}  // namespace swingshot

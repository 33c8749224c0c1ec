#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {
class Image;
class RenderTexture;
}  // namespace engine

namespace swingshot {

class UI3DRendererCam;

/// A live 3D figure inside a UI element: Setup makes a 256 × 256 texture for `rawImage` and a
/// camera rig far from the scene's content, which draws its own copy of the figure into it.
/// Rigs stand 5 m apart along −x from x = −100 and never repeat a place in a run. The rig goes
/// goes with the renderer, or earlier with ReleaseRig.
class UI3DRenderer : public engine::Component {
public:
    /// Where the preview shows. Scene data.
    engine::Image* rawImage = nullptr;
    /// The camera rig: an object with a UI3DRendererCam and a camera among its children. Scene data.
    engine::ObjectTemplate camTemplate;
    /// Pictures a second for a moving figure; 0 draws one still picture. Scene data.
    float framesPerSecond = 0;
    /// Created by Setup.
    std::shared_ptr<engine::RenderTexture> rt;
    /// The rig created by Setup.
    UI3DRendererCam* uiRendCam = nullptr;
    /// Rigs created so far in this run.
    static inline int num = 0;

    /// Builds the preview of `goToRend`. Throws std::logic_error without a rawImage or a rig
    /// template, or when the rig carries no UI3DRendererCam.
    void Setup(const engine::ObjectTemplate& goToRend);
    /// Destroys the rig built by Setup (nothing before).
    void ReleaseRig();
    /// Takes the rig along.
    void OnDestroy() override;

    /// World position of rig number `index` of the run.
    static engine::Vec3 RigPosition(int index);

private:
    engine::Ref<engine::GameObject> rig_;
};

}  // namespace swingshot

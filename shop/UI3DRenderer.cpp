/*
 * Gives a UI image a live 3D picture: Setup creates a texture, shows it in the image and hands it
 * to a separate camera rig that draws into it. The renderer destroys that rig with itself.
 */
#include "shop/UI3DRenderer.h"

#include <stdexcept>

#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "shop/UI3DRendererCam.h"

namespace swingshot {

namespace {
constexpr int kTextureSize = 256;
constexpr int kDepthBits = 16;
}  // namespace

// Rig 0 stands at x = -100, rig 3 at -115.
engine::Vec3 UI3DRenderer::RigPosition(int index) { return engine::Vec3(-100.0f - 5.0f * static_cast<float>(index), 0, 0); }

void UI3DRenderer::Setup(const engine::ObjectTemplate& goToRend) {
    if (!rawImage) throw std::logic_error("UI3DRenderer on " + gameObject().name + " has no image");
    if (!camTemplate.valid()) throw std::logic_error("UI3DRenderer on " + gameObject().name + " has no rig template");
    rt = std::make_shared<engine::RenderTexture>(kTextureSize, kTextureSize, kDepthBits);
    rawImage->sprite = rt;
    engine::GameObject& rig = camTemplate.Instantiate(gameObject().scene(), RigPosition(num), engine::Quat(1, 0, 0, 0));
    // Counted before the check below, so a rig that fails it still uses up its place.
    num += 1;
    // Kept before the check as well, so ReleaseRig can destroy the rig even when Setup throws.
    rig_ = engine::Ref<engine::GameObject>(&rig);
    uiRendCam = rig.GetComponent<UI3DRendererCam>();
    if (!uiRendCam) throw std::logic_error("UI3DRenderer: the rig template " + camTemplate.name() + " has no UI3DRendererCam");
    uiRendCam->framesPerSecond = framesPerSecond;
    uiRendCam->Setup(goToRend, rt);
}

void UI3DRenderer::ReleaseRig() {
    if (engine::GameObject* rig = rig_.Get()) engine::Destroy(rig);
    rig_ = nullptr;
    uiRendCam = nullptr;
}

void UI3DRenderer::OnDestroy() { ReleaseRig(); }

}  // namespace swingshot

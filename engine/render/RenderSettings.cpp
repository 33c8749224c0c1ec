/*
 * Looks up a scene's environment settings, adding a default set when none exists.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::Of(Scene& scene) {
    if (auto* s = scene.GetService<RenderSettings>()) return *s;
    return scene.SetService(std::make_unique<RenderSettings>());
}

}  // namespace engine

/*
 * Builds float tweens over render state by giving Float a getter and a setter for one value.
 */
#include "engine/render/RenderTweens.h"

#include <string>

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"

namespace engine::Tweens {

TweenHandle FogEnd(RenderSettings& s, float end, float duration) {
    return Float(s.Life(), &s, [&s] { return s.fogEndDistance; }, [&s](float v) { s.fogEndDistance = v; }, end,
                 duration);
}

TweenHandle MaterialFloat(std::shared_ptr<Material> m, const char* property, float end, float duration) {
    // The lambdas outlive this call, so they capture an owned copy of the name instead of the
    // caller's pointer.
    const std::string name = property;
    Material* raw = m.get();
    return Float(nullptr, raw, [m, name] { return m->GetFloat(name); }, [m, name](float v) { m->SetFloat(name, v); },
                 end, duration);
}

}  // namespace engine::Tweens

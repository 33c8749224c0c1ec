#pragma once
#include "engine/tween/Tween.h"

namespace engine {

class RenderSettings;
class Material;

/// Tweens of render state. Each is tied to what it animates and ends quietly when that goes.
namespace Tweens {

/// The fog's end distance (metres) to `end`, e.g. 600 → 100 as a round closes in.
TweenHandle FogEnd(RenderSettings& settings, float end, float duration);
/// A float property of a material (such as "_Transparency") to `end`; the material is kept
/// alive by the tween.
TweenHandle MaterialFloat(std::shared_ptr<Material> material, const char* property, float end, float duration);

}  // namespace Tweens
}  // namespace engine

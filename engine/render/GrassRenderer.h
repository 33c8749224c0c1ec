#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

/// A patch of instanced grass blades in the object's xz plane, drawn with a Grass material. The
/// material's displacement fields (up to 100 sphere and box matrices, spheres first) bend the
/// blades away from objects standing in the grass.
class GrassRenderer : public Component {
public:
    std::shared_ptr<Material> material = std::make_shared<Material>(ShaderKind::Grass, Color(0.55f, 0.85f, 0.3f));
    /// Patch width (x) and depth (z), metres, centred on the object.
    Vec2 areaSize{10, 10};
    int bladeCount = 4000;
    float bladeHeight = 0.35f;
    float bladeWidth = 0.06f;
    /// Placement of the blades; the same seed gives the same patch.
    uint32_t seed = 1;
    /// Blades only where this returns true (local x, z), or everywhere when empty.
    std::function<bool(Vec2)> mask;
    /// Bumped by callers after changing the patch's size, count, seed or mask.
    uint32_t layoutVersion = 1;
};

}  // namespace engine

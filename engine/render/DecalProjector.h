#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

/// Projects a coloured ring (or disc) along its object's forward axis onto the lit surfaces in
/// front of it, such as a scoring ring on a green. The colour is the material's "_Color", alpha
/// included, so a material shared by several projectors recolours them all.
class DecalProjector : public Component {
public:
    std::shared_ptr<Material> material = std::make_shared<Material>(ShaderKind::Unlit);
    /// Half the side of the projected square, metres: the ring's outer radius.
    float orthographicSize = 1.0f;
    /// How far the projection reaches along forward, metres.
    float depth = 2.0f;
    /// Inner radius as a fraction of the outer one: 0 paints a disc.
    float innerRadius = 0.8f;
    /// Width of the soft edges as a fraction of the outer radius.
    float softness = 0.03f;
};

}  // namespace engine

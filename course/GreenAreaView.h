#pragma once
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Material;
}

namespace swingshot {

/// Draws the coloured disc of the GreenArea on the same object, flat on the green: its radius
/// follows the projected size and its colour the projector colour; the ring the local ball would
/// score in (highlighted) shows brighter. The disc lives on `disc`, a child of the green that
/// does not scale with the ring's trigger object.
class GreenAreaView : public engine::Component {
public:
    static constexpr bool kDrawnOnly = true;
    /// The disc object and its material. Set by the scene.
    engine::GameObject* disc = nullptr;
    std::shared_ptr<engine::Material> material;

    void LateUpdate() override;
};

}  // namespace swingshot

#pragma once
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

namespace swingshot {

/// Plays the beam that marks the Green on the same object while the green says it plays.
class GreenView : public engine::Component {
public:
    static constexpr bool kDrawnOnly = true;
    /// The beam emitter. Set by the scene.
    engine::ParticleSystem* beam = nullptr;

    void LateUpdate() override;
};

}  // namespace swingshot

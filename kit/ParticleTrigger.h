#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

namespace swingshot {

/// Plays a particle effect while bodies are inside its trigger volume (a splash where the ball
/// lands in water), ignoring bodies on some layers.
class ParticleTrigger : public engine::Component {
public:
    /// Names of layers whose bodies do not count. Scene data.
    std::vector<std::string> ignoreLayers;
    /// The effect. Scene data.
    engine::ParticleSystem* particles = nullptr;

    /// Plays the effect for a body that counts.
    void OnTriggerEnter(engine::Collider& other) override;
    /// Stops it when such a body leaves.
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool Counts(const engine::Collider& other) const;
};

}  // namespace swingshot

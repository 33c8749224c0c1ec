/*
 * Plays a particle system when a collider enters the trigger and stops it when one leaves, unless
 * that collider's layer name is listed in ignoreLayers.
 */
#include "kit/ParticleTrigger.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace swingshot {

// Layers are matched by name, so an empty list ignores nothing.
bool ParticleTrigger::Counts(const engine::Collider& other) const {
    const std::string layer = engine::Layers::LayerToName(other.gameObject().layer);
    return std::find(ignoreLayers.begin(), ignoreLayers.end(), layer) == ignoreLayers.end();
}

void ParticleTrigger::OnTriggerEnter(engine::Collider& other) {
    if (particles && Counts(other)) particles->Play();
}

void ParticleTrigger::OnTriggerExit(engine::Collider& other) {
    if (particles && Counts(other)) particles->Stop();
}

}  // namespace swingshot

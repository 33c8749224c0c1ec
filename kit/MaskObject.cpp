/*
 * Moves the materials of the object's mesh renderers to the masking queue once, at start.
 */
#include "kit/MaskObject.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void MaskObject::Start() {
    for (engine::MeshRenderer* r : gameObject().GetComponents<engine::MeshRenderer>()) {
        // Set on the material itself, so other users of that material move too.
        if (r->material) r->material->renderQueue = kRenderQueue;
    }
}

}  // namespace swingshot

/*
 * Start takes the material and its starting offset; Update then advances that offset each frame
 * and writes it back. During ambient rest both offset and direction stay as they are.
 */
#include "kit/ScrollTexture.h"

#include <cmath>
#include <stdexcept>

#include "engine/loop/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void ScrollTexture::Start() {
    auto* r = GetComponent<engine::MeshRenderer>();
    if (!r || !r->material) throw std::logic_error("ScrollTexture on '" + gameObject().name + "' needs a MeshRenderer with a material");
    material = r->material;
    offset = material->GetTextureOffset(textureName);
}

void ScrollTexture::Update() {
    if (engine::Engine::Current().ambientRest().resting()) return;
    offset += direction * speed;
    const float a = glm::radians(rotateSpeed);
    // Sine and cosine turn the direction without changing its length: at 90 degrees, (1, 0)
    // becomes (0, 1).
    const float c = std::cos(a), s = std::sin(a);
    direction = engine::Vec2(c * direction.x - s * direction.y, s * direction.x + c * direction.y);
    material->SetTextureOffset(textureName, offset);
}

}  // namespace swingshot

#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
}

namespace swingshot {

/// Scrolls a texture of its object's material a little every frame, the direction turning slowly.
/// Decoration: it holds while a screen left alone rests.
class ScrollTexture : public engine::Component {
public:
    /// Scroll direction in texture space. Scene data.
    engine::Vec2 direction{1, 0};
    /// Texture units per frame along `direction`. Scene data.
    float speed = 0;
    /// Degrees per frame the direction turns, counter-clockwise. Scene data.
    float rotateSpeed = 0;
    /// Material property of the texture ("_MainTex"). Scene data.
    std::string textureName = "_MainTex";
    /// The object's material and the texture's current offset.
    std::shared_ptr<engine::Material> material;
    /// The texture's current offset.
    engine::Vec2 offset{0};

    /// Takes the object's material and the texture's offset; throws std::logic_error without a
    /// MeshRenderer with a material.
    void Start() override;
    /// Moves the offset, turns the direction and writes the offset.
    void Update() override;
};

}  // namespace swingshot

#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace swingshot {

class CharacterMesh;
struct CharacterModel;

/// Draws the CharacterMesh on the same object: one mesh renderer per piece, carried by the
/// piece's bone, in the colour of its material slot. It follows a change of model (a new skin)
/// and of the slot colours (the player colour, dimming) after every frame's logic.
class CharacterMeshView : public engine::Component {
public:
    static constexpr bool kDrawnOnly = true;
    void LateUpdate() override;

private:
    void Rebuild(const CharacterMesh& mesh);
    std::shared_ptr<const CharacterModel> built_;
    std::vector<std::shared_ptr<engine::Material>> materials_;
    std::vector<engine::GameObject*> pieces_;
};

}  // namespace swingshot

/*
 * Stores a figure's shared model together with its own materials, replacing both in one call.
 */
#include "golfers/CharacterMesh.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace swingshot {

void CharacterMesh::SetMeshAndMaterials(std::shared_ptr<const CharacterModel> model,
                                        std::vector<SkinMaterial> newMaterials) {
    // Checked before either member changes, so a throw leaves the old pair intact. Surplus
    // materials are accepted, and a null model skips the check.
    if (model && static_cast<int>(newMaterials.size()) < model->materialCount) {
        throw std::invalid_argument("CharacterMesh on '" + gameObject().name + "': model '" + model->name +
                                    "' needs " + std::to_string(model->materialCount) + " materials, given " +
                                    std::to_string(newMaterials.size()));
    }
    mesh = std::move(model);
    materials = std::move(newMaterials);
}

}  // namespace swingshot

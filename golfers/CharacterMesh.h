#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// Shape of one rigid piece of a character model.
enum class PartShape { Box, Sphere, Capsule, Cylinder };

/// One piece of a character model, carried by a bone: the renderer draws it in the bone's frame.
struct CharacterPart {
    /// Name of the bone object that carries the piece.
    std::string bone;
    /// The primitive drawn.
    PartShape shape = PartShape::Box;
    /// Full extents in metres along the bone's local x, y, z (capsule and cylinder: x = diameter,
    /// y = length).
    engine::Vec3 size{0.1f};
    /// Centre in the bone's frame, metres.
    engine::Vec3 offset{0};
    /// Local rotation, Euler degrees (z, x, y order).
    engine::Vec3 euler{0};
    /// Index into the material slots of the mesh.
    int material = 0;
};

/// The shared geometry of a character: its pieces and how many material slots they use.
/// Immutable once built; shared by every figure wearing it (the "shared mesh").
struct CharacterModel {
    /// For messages and the renderer's caches.
    std::string name;
    /// The pieces, each in the frame of its bone.
    std::vector<CharacterPart> parts;
    /// Material slots the parts use (0 .. materialCount - 1).
    int materialCount = 0;
};

/// Surface of one material slot: a shader name, a main colour and properties set by name.
struct SkinMaterial {
    std::string shader = "Standard";
    engine::Color color;
    std::map<std::string, float> floats;
    std::map<std::string, engine::Color> colors;

    friend bool operator==(const SkinMaterial&, const SkinMaterial&) = default;
};

/// The drawable of a character (or of a prop such as the club): a shared model and this
/// figure's own copies of the materials, so dimming or recolouring one figure leaves the others
/// alone. The renderer draws each part with the material of its slot.
class CharacterMesh : public engine::Component {
public:
    /// The shared model; null draws nothing.
    std::shared_ptr<const CharacterModel> mesh;
    /// This figure's materials, one per slot of the model.
    std::vector<SkinMaterial> materials;

    /// Takes a model and copies of its materials. Throws std::invalid_argument when the model
    /// uses more slots than `newMaterials` has.
    void SetMeshAndMaterials(std::shared_ptr<const CharacterModel> model,
                             std::vector<SkinMaterial> newMaterials);
};

}  // namespace swingshot

#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "golfers/CharacterMesh.h"

namespace swingshot {

/// What one skin looks like: the shared model (body plus the skin's own pieces such as a cap or
/// a visor) and the materials of its slots. Slots 0 and 1 (shirt and trousers) are the ones the
/// match recolours with the player colour.
struct SkinLook {
    /// Unique within the catalogue.
    std::string name;
    /// The golfer body with the skin's pieces.
    std::shared_ptr<const CharacterModel> mesh;
    /// One per GolferMaterialSlot.
    std::vector<SkinMaterial> materials;
};

/// Material slots of the golfer model, in order.
enum GolferMaterialSlot : int {
    kShirtSlot = 0,
    kTrousersSlot = 1,
    kSkinToneSlot = 2,
    kHairSlot = 3,
    kShoesSlot = 4,
    kAccentSlot = 5,
    kGolferSlotCount = 6,
};

/// Reads the skin catalogue (assets/skins.json): every skin's colours and extra pieces on the
/// golfer body. Throws std::runtime_error naming the file and the fault on unreadable or
/// malformed data (unknown piece, bad colour, no skins).
std::vector<SkinLook> LoadSkinCatalogue(const std::filesystem::path& file);

/// The catalogue shipped with the game (assets/skins.json), loaded once.
const std::vector<SkinLook>& DefaultSkinCatalogue();

}  // namespace swingshot

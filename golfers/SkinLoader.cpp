/*
 * Puts one entry of a shared catalogue onto a character's mesh. The catalogue is one pointer for
 * every loader, so it must be installed before the first LoadSkin call.
 */
#include "golfers/SkinLoader.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "golfers/Skin.h"

namespace swingshot {

namespace {
// Borrowed, not owned: nothing here copies or frees the list.
const std::vector<SkinTemplate>* gCatalogue = nullptr;
}

void SkinLoader::Awake() {
    if (!skin) skin = GetComponent<Skin>();
}

void SkinLoader::LoadSkin(int skinIndex) {
    if (!gCatalogue || gCatalogue->empty())
        throw std::logic_error("SkinLoader::LoadSkin: no skin catalogue is installed");
    if (!skin || !skin->skinnedMeshRenderer) {
        throw std::logic_error("SkinLoader::LoadSkin on '" + gameObject().name + "': no skin mesh to dress");
    }
    // The check for an empty list above keeps the upper bound at 0 or more, as std::clamp
    // requires. With 5 entries, -3 picks 0 and 9 picks 4.
    const int i = std::clamp(skinIndex, 0, static_cast<int>(gCatalogue->size()) - 1);
    const SkinLook& look = (*gCatalogue)[i].look();
    skin->skinnedMeshRenderer->SetMeshAndMaterials(look.mesh, look.materials);
}

void SkinLoader::SetCatalogue(const std::vector<SkinTemplate>* templates) {
    gCatalogue = templates;
}

const std::vector<SkinTemplate>* SkinLoader::Catalogue() {
    return gCatalogue;
}

}  // namespace swingshot

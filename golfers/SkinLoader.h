#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "golfers/SkinTemplate.h"

namespace swingshot {

class Skin;

/// Dresses a character in one skin of the skin catalogue.
class SkinLoader : public engine::Component {
public:
    /// The character to dress; found on the same object when the component wakes, unless set.
    Skin* skin = nullptr;

    void Awake() override;

    /// The skin's mesh takes the shared model and copies of the materials of catalogue entry
    /// clamp(skinIndex, 0, count - 1). Throws std::logic_error when no catalogue is installed
    /// or it is empty, or when there is no skin to dress.
    void LoadSkin(int skinIndex);

    /// Installs the catalogue LoadSkin reads (the skin manager installs its templates); null
    /// removes it. The list must outlive its installation.
    static void SetCatalogue(const std::vector<SkinTemplate>* templates);
    static const std::vector<SkinTemplate>* Catalogue();
};

}  // namespace swingshot

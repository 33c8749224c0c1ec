#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

namespace swingshot {

/// The chest scene's buttons: open (with the openings left beside it) and, once the chest is
/// empty, collect, which fades back to the main menu.
class ChestUI : public engine::Component {
public:
    /// Scene data.
    engine::Button* collectButton = nullptr;
    engine::Button* openButton = nullptr;
    /// The openings left. Scene data.
    engine::TextLabel* openButtonCount = nullptr;

    /// Hides both buttons until the chest asks for them.
    void Start() override;

    void ShowCollectButton();
    void HideCollectButton();
    void ShowOpenButton();
    void HideOpenButton();
    /// Shows `openCount` as the openings left.
    void SetOpenCount(int32_t openCount);
    void HideOpenCount();
    /// The fade back to the main menu.
    void Collect();

private:
    void CheckWired() const;
};

}  // namespace swingshot

#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace swingshot {

/// The shots-left indicator: one icon per shot.
class ShotsUI : public engine::Component {
public:
    /// The icons, in order. Scene data.
    std::vector<engine::GameObject*> shots;

    /// Hidden when the scene starts.
    void Start() override;
    /// Shows the first `shotsLeft` icons and hides the rest.
    void SetShotsLeft(int shotsLeft);
    /// Shows the indicator.
    void Show();
    /// Hides the indicator.
    void Hide();
};

}  // namespace swingshot

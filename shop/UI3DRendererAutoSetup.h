#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace swingshot {

class UI3DRenderer;

/// Previews a fixed figure by itself: before its first frame it sets up the UI3DRenderer on its
/// own object with `goToRender`.
class UI3DRendererAutoSetup : public engine::Component {
public:
    /// The figure to preview. Scene data.
    engine::ObjectTemplate goToRender;
    /// Its own renderer, found when it starts.
    UI3DRenderer* ui3DRenderer = nullptr;

    /// Throws std::logic_error when its object has no UI3DRenderer.
    void Start() override;
};

}  // namespace swingshot

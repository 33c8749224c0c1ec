#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// Text placed in the 3D world (floating score texts, name tags), UTF-8. It lies in its object's
/// xy plane, or turns to face the camera with `faceCamera`. Texts draw after the scene in
/// `sortingOrder` (higher on top).
class TextMesh : public Component {
public:
    std::string text;
    /// Em size of the font in local units (metres at scale 1).
    float characterSize = 1.0f;
    Color color = Color::White();
    Color outlineColor = Color::Black();
    /// Outline thickness as a share of the em size (0 = none, at most 0.15).
    float outlineWidth = 0.08f;
    int sortingOrder = 0;
    /// Billboard towards the camera (keeping the object's roll about the view axis).
    bool faceCamera = true;
    /// Drawn over the scene instead of being hidden by what stands in front of it.
    bool alwaysOnTop = false;

    /// Sets the alpha of both the text and its outline.
    void SetAlpha(float a) {
        color.a = a;
        outlineColor.a = a;
    }
};

}  // namespace engine

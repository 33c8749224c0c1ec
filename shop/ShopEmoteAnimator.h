#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace swingshot {

/// Shows a celebrate emote: before its first frame it builds a figure of the player's selected
/// skin as its child and starts celebrate emote `emoteIdx` on it. Needs the SkinManager.
class ShopEmoteAnimator : public engine::Component {
public:
    /// The celebrate emote shown. Scene data.
    int emoteIdx = 0;

    void Start() override;

    /// A template of an object that carries a ShopEmoteAnimator for `emoteIdx`.
    static engine::ObjectTemplate Template(int emoteIdx);
};

}  // namespace swingshot

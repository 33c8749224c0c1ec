#pragma once
#include "engine/scene/ObjectTemplate.h"

namespace swingshot {

/// A shop item that can be previewed as a 3D figure.
class I_UI3DRendItem {
public:
    virtual ~I_UI3DRendItem() = default;
    /// The figure to preview, as a template: each preview builds its own copy under its rig.
    virtual engine::ObjectTemplate GetGOToRend() const = 0;
};

}  // namespace swingshot

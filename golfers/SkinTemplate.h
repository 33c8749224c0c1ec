#pragma once
#include "engine/scene/ObjectTemplate.h"
#include "golfers/SkinLook.h"

namespace swingshot {

/// An object template of a golfer figure that also exposes the look it dresses the figure in,
/// so a loader can put that look onto another figure without building a copy.
class SkinTemplate : public engine::ObjectTemplate {
public:
    SkinTemplate() = default;
    SkinTemplate(engine::ObjectTemplate figure, SkinLook look)
        : engine::ObjectTemplate(std::move(figure)), look_(std::move(look)) {}

    /// The skin's shared model and materials.
    const SkinLook& look() const { return look_; }

private:
    SkinLook look_;
};

}  // namespace swingshot

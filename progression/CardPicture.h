#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Texture.h"

namespace swingshot {

/// A card's picture as content describes it: a symbol in `ink` on a rounded square shaded from
/// `top` to `bottom`. Painted in code, so the cards need no image files.
struct CardPicture {
    /// One of CardPicture::Shapes().
    std::string shape;
    engine::Color top;
    engine::Color bottom;
    engine::Color ink;

    /// The symbols a picture can show.
    static const std::vector<std::string>& Shapes();
    /// Paints the picture, `size` pixels square. Throws std::invalid_argument for an unknown
    /// shape or a size below 8.
    std::shared_ptr<engine::Texture2D> Paint(int size = 96) const;
};

}  // namespace swingshot

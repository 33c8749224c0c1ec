#pragma once
#include "engine/core/Texture.h"

namespace engine {

/// A texture a camera draws into (RGBA8 colour with a depth buffer), shown by UI images or
/// materials. The renderer owns the GPU side.
class RenderTexture : public Texture {
public:
    /// Size in pixels (positive) and depth buffer bits (16 or 24); throws std::invalid_argument.
    RenderTexture(int width, int height, int depthBits = 16);
    int depthBits() const { return depthBits_; }

private:
    int depthBits_;
};

}  // namespace engine

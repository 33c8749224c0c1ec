/*
 * Validates the size and depth bits of a render texture as it is constructed.
 */
#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <string>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture(width, height), depthBits_(depthBits) {
    // The Texture base already exists when these checks run; a throw here destroys it again.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("RenderTexture: size must be positive, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    if (depthBits != 16 && depthBits != 24) {
        throw std::invalid_argument("RenderTexture: depth must be 16 or 24 bits, got " + std::to_string(depthBits));
    }
}

}  // namespace engine

/*
 * Keeps a CPU picture as one byte buffer whose length is fixed at construction; each successful
 * write ends in Touch(), whose new version tells the renderer to upload again.
 */
#include "engine/core/Texture.h"

#include <stdexcept>
#include <string>

namespace engine {

Texture2D::Texture2D(int width, int height) : Texture(width, height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("Texture2D: size must be positive, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
}

void Texture2D::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("Texture2D::SetPixel: (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside the picture");
    }
    // Row-major, four bytes a pixel: in a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 =
    // 36.
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
    Touch();
}

void Texture2D::SetPixels(std::vector<uint8_t> rgba) {
    // An equal size keeps SetPixel's offsets valid; a rejected call leaves pixels and version as
    // they were.
    if (rgba.size() != pixels_.size()) {
        throw std::invalid_argument("Texture2D::SetPixels: expected " + std::to_string(pixels_.size()) +
                                    " bytes, got " + std::to_string(rgba.size()));
    }
    pixels_ = std::move(rgba);
    Touch();
}

}  // namespace engine

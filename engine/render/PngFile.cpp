/*
 * Saves and loads 8-bit RGBA pictures through the stb image libraries and turns their failures
 * into exceptions. Write reverses the row order and Read does not, so a picture written and read
 * back has its rows the other way up.
 */
#include "engine/render/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

void PngFile::Write(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Widening before multiplying avoids int overflow, and an exact size keeps the row copies
    // below in bounds.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        throw std::invalid_argument("PngFile::Write: " + std::to_string(rgba.size()) + " bytes do not make a " +
                                    std::to_string(width) + "x" + std::to_string(height) + " RGBA picture");
    }
    std::vector<uint8_t> flipped(rgba.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 takes input row 2.
        std::memcpy(&flipped[static_cast<size_t>(y) * row], &rgba[static_cast<size_t>(height - 1 - y) * row], row);
    }
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    if (!stbi_write_png(path.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        throw std::runtime_error("cannot write PNG " + path.string());
    }
}

std::vector<uint8_t> PngFile::Read(const std::filesystem::path& path, int& width, int& height) {
    int channels = 0;
    // The final 4 forces RGBA output whatever the file holds; channels only receives the file's
    // own count.
    unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (!data) throw std::runtime_error("cannot read PNG " + path.string() + ": " + stbi_failure_reason());
    std::vector<uint8_t> out(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return out;
}

}  // namespace engine

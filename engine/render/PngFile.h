#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

/// PNG files of RGBA pictures.
struct PngFile {
    /// Writes `rgba` (width × height × 4 bytes, rows from the bottom up as GL reads them) to
    /// `path`, top row first. Throws std::invalid_argument for a size mismatch and
    /// std::runtime_error when the file cannot be written.
    static void Write(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba);
    /// Reads a PNG as RGBA rows from the top down; throws std::runtime_error when it cannot.
    static std::vector<uint8_t> Read(const std::filesystem::path& path, int& width, int& height);
};

}  // namespace engine

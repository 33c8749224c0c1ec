#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

/// An image the renderer can sample: a CPU-side picture (Texture2D) or a camera target
/// (RenderTexture). The renderer uploads it on first use and again whenever `version()` changes.
class Texture {
public:
    Texture(int width, int height) : width_(width), height_(height), id_(NextId()) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Process-unique id, never reused; the renderer keys its GPU copies by it.
    uint64_t id() const { return id_; }
    /// Bumped by every change of the pixels.
    uint64_t version() const { return version_; }

protected:
    void Touch() { ++version_; }
    int width_;
    int height_;

private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    uint64_t id_;
    uint64_t version_ = 1;
};

/// An RGBA8 picture held in memory, rows from the bottom up (as sprites are sampled).
class Texture2D : public Texture {
public:
    /// A width × height picture filled with transparent black; sizes must be positive.
    Texture2D(int width, int height);

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Sets one pixel; x, y outside the picture is a programming error (throws std::out_of_range).
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    /// Replaces every pixel; `rgba` must hold width × height × 4 bytes (throws std::invalid_argument).
    void SetPixels(std::vector<uint8_t> rgba);

private:
    std::vector<uint8_t> pixels_;
};

}  // namespace engine

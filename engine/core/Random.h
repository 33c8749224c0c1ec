#pragma once
#include <array>
#include <cstdint>
#include <random>

namespace engine {

/// Seedable pseudo-random generator with the game's range rules:
/// a float range includes both ends, an integer range excludes the upper bound.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    /// Raw 64 random bits.
    uint64_t Next() { return engine_(); }

    /// The engine's generator, seeded by the app's --seed; all game randomness draws from it.
    static Random& Global();
    /// Shorthands for Global().Range.
    static float RangeF(float min, float max) { return Global().Range(min, max); }
    static int RangeI(int min, int max) { return Global().Range(min, max); }

private:
    std::mt19937_64 engine_;
};

/// 128-bit globally unique identifier (version 4, random), drawn from the OS's entropy source
/// so that identities never repeat across devices whatever the game's seed is.
struct Guid {
    std::array<uint8_t, 16> bytes{};

    static Guid New();
    /// Standard Base64 of the 16 bytes: 24 characters, the last two "==".
    std::string ToBase64() const;
    /// Lower-case 8-4-4-4-12 hex form.
    std::string ToString() const;
};

/// Standard Base64 (RFC 4648, with padding).
std::string Base64Encode(const uint8_t* data, size_t size);

}  // namespace engine

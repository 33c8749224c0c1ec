/*
 * Draws seeded pseudo-random numbers, and separately makes identifiers and encodes bytes as text.
 * Each Range reduces a 64-bit draw, so the same seed and order of calls give the same numbers;
 * Guid::New reads std::random_device and leaves that sequence untouched.
 */
#include "engine/core/Random.h"

#include <cstdio>
#include <string>

namespace engine {

void Random::Seed(uint64_t seed) { engine_.seed(seed); }

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
    const uint64_t bits = engine_() % ((1u << 24) + 1);
    const float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
    const float v = min + (max - min) * t;
    // Rounding in the line above can land just past max.
    return v > max ? max : v;
}

int Random::Range(int min, int max) {
    // Returns without a draw, so an empty range does not advance the sequence.
    if (max <= min) return min;
    // Widened first, since the span from the lowest to the highest int, 4294967295, does not fit
    // in an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(engine_() % span));
}

Random& Random::Global() {
    static Random global(1);
    return global;
}

Guid Guid::New() {
    std::random_device rd;
    Guid g;
    for (size_t i = 0; i < 16; i += 4) {
        const uint32_t v = rd();
        for (size_t k = 0; k < 4; ++k) g.bytes[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    // The top four bits hold version 4 and, in byte 8, the top two hold the variant: 0xff becomes
    // 0x4f here and 0xbf below.
    g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0f) | 0x40);
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3f) | 0x80);
    return g;
}

std::string Guid::ToBase64() const { return Base64Encode(bytes.data(), bytes.size()); }

std::string Guid::ToString() const {
    char buf[37];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return buf;
}

std::string Base64Encode(const uint8_t* data, size_t size) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t b0 = data[i];
        const uint32_t b1 = i + 1 < size ? data[i + 1] : 0;
        const uint32_t b2 = i + 2 < size ? data[i + 2] : 0;
        const uint32_t n = (b0 << 16) | (b1 << 8) | b2;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        // Bytes past the end were read as 0 and show as padding: the single byte 0x4d gives TQ==.
        out += i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < size ? kAlphabet[n & 63] : '=';
    }
    return out;
}

}  // namespace engine

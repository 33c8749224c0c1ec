#pragma once
// World space is left-handed like the game's data: +x right, +y up, +z forward.
// Rotations are unit quaternions; Euler angles are degrees applied z, then x, then y.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

/// Quaternion from Euler angles in degrees (z applied first, then x, then y).
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), of a unit quaternion; inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);
/// Rotation of `degrees` about `axis` (need not be normalised).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (+z) points along `forward` with up close to `up`; identity for a zero vector.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Angle in degrees between two vectors, 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);
/// Signed angle in degrees from `a` to `b` about `axis`.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
/// Normalised copy, or zero for a (near) zero vector.
Vec3 SafeNormalize(const Vec3& v);
Vec2 SafeNormalize(const Vec2& v);

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// Spherical interpolation of rotations, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);

/// Slerp between two fixed rotations with the angle between them worked out once: an animation
/// key pair is sampled every frame, and the arc cosine and one sine were most of the cost.
/// `At(t)` is `Slerp(from, to, t)` bit for bit (replays depend on posed bones).
class SlerpPath {
public:
    SlerpPath() = default;
    SlerpPath(const Quat& from, const Quat& to);

    Quat At(float t) const;
    /// True when the path was made from exactly these rotations (bit for bit).
    bool Joins(const Quat& from, const Quat& to) const;

private:
    Quat from_{1, 0, 0, 0};
    Quat to_{1, 0, 0, 0};
    float angle_ = 0;
    float sinAngle_ = 0;
    bool flip_ = false;    // `to` negated: the short way round
    bool linear_ = true;   // nearly equal rotations: slerp falls back to a linear blend
};
/// Float modulo that is always in [0, length).
float Repeat(float t, float length);

/// RGBA colour with float channels in [0, 1] (not premultiplied).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// Colour from 0-255 channels, e.g. FromBytes(0x33, 0x99, 0xff).
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// Parses "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument on anything else.
    static Color FromHex(const char* hex);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vec4 ToVec4() const { return {r, g, b, a}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

Color Lerp(const Color& a, const Color& b, float t);

/// Hue, saturation, value of an RGB colour; hue as a fraction in [0, 1).
void RgbToHsv(const Color& c, float& h, float& s, float& v);
/// RGB of a hue fraction in [0, 1], saturation and value in [0, 1]; alpha 1.
Color HsvFractionToRgb(float h, float s, float v);

}  // namespace engine

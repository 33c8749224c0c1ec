/*
 * Rotation, vector, interpolation and colour helpers on top of glm. Rotation angles come in and go
 * out as degrees and are radians only inside. Zero vectors give the direction and angle helpers a
 * fixed answer instead of NaN. SlerpPath splits Slerp in two: the constructor works out what
 * depends on the rotation pair, At what depends on t.
 */
#include "engine/core/Math.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

Quat QuatFromEuler(const Vec3& d) {
    const Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
    const Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
    const Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 after the addition, and this brings it
    // to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 EulerFromQuat(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix of R = Ry * Rx * Rz; m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(q);
    // Column 2 of R is (sin y cos x, -sin x, cos y cos x), so x comes from its middle entry and y
    // from the other two.
    const float sinX = -m[2][1];  // row 1, col 2
    float x, y, z;
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the z rotation into y.
        x = sinX > 0 ? kPi / 2 : -kPi / 2;
        // With x at 90 degrees either way, y and z turn about the same axis; with z taken as 0,
        // column 0 is (cos y, 0, -sin y).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = SafeNormalize(axis);
    if (n == Vec3(0)) return Quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = SafeNormalize(forward);
    if (f == Vec3(0)) return Quat(1, 0, 0, 0);
    Vec3 r = glm::cross(SafeNormalize(up), f);
    if (glm::dot(r, r) < 1e-10f) {
        // Forward parallel to up: pick any perpendicular right axis.
        r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vec3& a, const Vec3& b) {
    const float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (den < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    return std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    const float angle = Angle(a, b);
    // From +z to +x about +y the cross product is +y, so the angle is +90. A zero cross product
    // counts as positive, so opposite vectors give +180.
    const float sign = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.0f : 1.0f;
    return angle * sign;
}

Vec3 SafeNormalize(const Vec3& v) {
    const float len2 = glm::dot(v, v);
    return len2 > 1e-20f ? v / std::sqrt(len2) : Vec3(0);
}

Vec2 SafeNormalize(const Vec2& v) {
    const float len2 = glm::dot(v, v);
    return len2 > 1e-20f ? v / std::sqrt(len2) : Vec2(0);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    // Within reach the target itself is returned, so repeated steps end on it exactly. The zero
    // test keeps a negative maxDelta from dividing by 0.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

// The steps below are glm::slerp's own, in its order, so the result matches Slerp exactly.
SlerpPath::SlerpPath(const Quat& from, const Quat& to) : from_(from), to_(to) {
    float cosTheta = glm::dot(from, to);
    if (cosTheta < 0.0f) {
        // q and -q are the same rotation, and a negative dot product means the negated end is
        // nearer.
        flip_ = true;
        cosTheta = -cosTheta;
    }
    // Close to 1 the sine nears 0, and At would divide by it.
    linear_ = cosTheta > 1.0f - glm::epsilon<float>();
    if (!linear_) {
        angle_ = std::acos(cosTheta);
        sinAngle_ = std::sin(angle_);
    }
}

Quat SlerpPath::At(float t) const {
    const float a = Clamp01(t);
    if (linear_) return glm::normalize(glm::slerp(from_, to_, a));
    const Quat z = flip_ ? -to_ : to_;
    return glm::normalize((std::sin((1.0f - a) * angle_) * from_ + std::sin(a * angle_) * z) / sinAngle_);
}

bool SlerpPath::Joins(const Quat& from, const Quat& to) const {
    // Comparing with == would take 0 and -0 as equal; comparing bytes does not.
    return std::memcmp(&from_, &from, sizeof(Quat)) == 0 && std::memcmp(&to_, &to, sizeof(Quat)) == 0;
}

// floor rounds down, so a negative t wraps upwards: Repeat(-0.25, 1) is -0.25 + 1 = 0.75.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

Color Color::FromHex(const char* hex) {
    // Null becomes an empty string and fails the length check.
    const std::string s = hex ? hex : "";
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw std::invalid_argument("bad colour '" + s + "'");
    auto digit = [&](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::invalid_argument("bad colour '" + s + "'");
    };
    auto byte = [&](size_t i) { return digit(s[i]) * 16 + digit(s[i + 1]); };
    return FromBytes(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void RgbToHsv(const Color& c, float& h, float& s, float& v) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0.0f;
    if (d <= 0) {
        h = 0;
        return;
    }
    float hh;
    // When red is largest and green is below blue the term is negative, and 6 moves it to the top
    // of the circle: (1, 0, 0.5) gives 5.5, a hue of about 0.917.
    if (mx == c.r) hh = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g) hh = (c.b - c.r) / d + 2.0f;
    else hh = (c.r - c.g) / d + 4.0f;
    h = hh / 6.0f;
}

Color HsvFractionToRgb(float h, float s, float v) {
    h = Repeat(h, 1.0f) * 6.0f;
    // Rounding can bring h to exactly 6, which % 6 returns to sector 0. Hue 0.5 at full s and v
    // gives i = 3, f = 0 and so (0, 1, 1).
    const int i = static_cast<int>(std::floor(h)) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

}  // namespace engine

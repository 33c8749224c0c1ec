/*
 * Turns a win count into a bot's difficulty and a target into a struck ball. The functions keep no
 * state of their own; BotShotWithError takes a flawless velocity, such as LaunchVelocity45 solves,
 * and spoils it in proportion to one minus the difficulty.
 */
#include "golfers/BotRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace swingshot {

float BotDifficultyForWins(int wins, float draw, const BotTuning::Difficulty& t) {
    // Wins are capped before the draw is added, so wins past the cap cannot cancel a negative
    // draw.
    const float base = std::clamp(t.base + t.perWin * static_cast<float>(wins), t.base, t.baseMax);
    return std::clamp(base + draw, t.min, t.max);
}

engine::Vec3 LaunchVelocity45(const engine::Vec3& o, const engine::Vec3& p, float g) {
    const float heading = 90.0f - std::atan2(p.z - o.z, p.x - o.x) * 180.0f / engine::kPi;
    const engine::Vec3 dir = engine::AngleAxis(heading, engine::Vec3(0, 1, 0)) * engine::Vec3(0, 1, 1);
    const float distance = glm::length(p - o);
    // The square root of this is the flight time, and dir has 1 both up and forward. With g = -10
    // and a level target 20 m away it is 4, so k = 2 s and both speeds are 10 m/s.
    const float radicand = (2.0f / g) * (p.y - o.y - distance);
    const float k = radicand > 0 ? std::sqrt(radicand) : 0.0f;
    const engine::Vec3 v = (k > 0 && std::isfinite(k)) ? (distance / k) * dir : engine::Vec3(0);
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return engine::Vec3(0);
    return v;
}

engine::Vec3 AimPointShortOfPin(const engine::Vec3& golfer, const engine::Vec3& pin, float backoff) {
    const engine::Vec3 n = engine::SafeNormalize(pin - golfer);
    return pin - backoff * engine::Vec3(n.x, 0, n.z);
}

BotShot BotShotWithError(const engine::Vec3& perfect, float difficulty, const BotTuning::Error& t) {
    const float d = 1.0f - difficulty;
    BotShot shot;
    shot.velocity = perfect * (1.0f + engine::Random::RangeF(-t.speed * d, t.speed * d));
    shot.curve = engine::Random::RangeF(-t.curve * d, t.curve * d);
    // A mishit replaces the two errors above instead of adding to them; at difficulty 1 it cannot
    // happen, since d is 0.
    if (engine::Random::RangeF(0.0f, 1.0f) < t.mishit * d) {
        // Each sign is that of an integer drawn in [-10, 10): 0 counts as +1.
        const float s1 = engine::Random::RangeI(-10, 10) >= 0 ? 1.0f : -1.0f;
        const float s2 = engine::Random::RangeI(-10, 10) >= 0 ? 1.0f : -1.0f;
        shot.velocity = perfect * (1.0f + t.mishitSpeed * s1);
        shot.curve = t.mishitCurve * s2;
        shot.mishit = true;
    }
    return shot;
}

}  // namespace swingshot

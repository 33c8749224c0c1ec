#pragma once
#include "engine/core/Math.h"
#include "kit/BotTuning.h"

namespace swingshot {

/// The computer golfer's rules, as small functions over its tuning. Random draws come from the
/// engine's seeded generator, in the order written here, so a seeded match replays exactly.

/// A bot's difficulty for a player with `wins` matches won; `draw` is the random part, in
/// [−jitter, jitter].
float BotDifficultyForWins(int wins, float draw, const BotTuning::Difficulty& tuning);

/// The velocity of a 45° launch from `origin` that reaches `target`, taking the straight-line
/// distance as the horizontal one; zero when no such launch exists (the target too high, the
/// golfer's own spot, or gravity `gravityY` not pulling down).
engine::Vec3 LaunchVelocity45(const engine::Vec3& origin, const engine::Vec3& target, float gravityY);

/// Where the bot aims for `pin`: `backoff` metres short of it along the level line from `golfer`.
engine::Vec3 AimPointShortOfPin(const engine::Vec3& golfer, const engine::Vec3& pin, float backoff);

/// One shot at the target velocity `perfect` with the error of `difficulty`.
struct BotShot {
    engine::Vec3 velocity{0};
    float curve = 0;
    bool mishit = false;
};
BotShot BotShotWithError(const engine::Vec3& perfect, float difficulty, const BotTuning::Error& tuning);

}  // namespace swingshot

/*
 * Checks that a curve passes through its keys, holds the end values outside them, and refuses keys
 * whose times do not strictly rise or whose values are not finite.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/core/AnimationCurve.h"

using engine::AnimationCurve;

TEST(AnimationCurve, PassesThroughItsKeysAndHoldsBeyondThem) {
    const AnimationCurve bump({{0, 1}, {0.5f, 1.3f}, {1, 1}});
    const struct {
        float t, value;
    } cases[] = {{-1, 1}, {0, 1}, {0.5f, 1.3f}, {1, 1}, {2, 1}, {0.25f, 1.15f}};
    for (const auto& c : cases) EXPECT_NEAR(bump.Evaluate(c.t), c.value, 1e-5f) << c.t;
    // From (0, 2) to (4, 10), a quarter of the way: 2 + 8 * 0.25 = 4.
    EXPECT_NEAR(AnimationCurve::Linear(0, 2, 4, 10).Evaluate(1), 4, 1e-5f) << "a line stays straight";
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(AnimationCurve, RejectsKeysOutOfOrderOrNotFinite) {
    EXPECT_THROW(AnimationCurve({{0, 1}, {0, 2}}), std::invalid_argument);
    EXPECT_THROW(AnimationCurve({{1, 1}, {0.5f, 2}}), std::invalid_argument);
    EXPECT_THROW(AnimationCurve({{0, std::numeric_limits<float>::quiet_NaN()}}), std::invalid_argument);
}

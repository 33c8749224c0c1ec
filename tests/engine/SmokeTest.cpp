/*
 * Runs ten frames and checks that the engine's clock counted them.
 */
#include <gtest/gtest.h>

#include "support/TestEngine.h"

TEST(EngineSmoke, RunsFrames) {
    testing_support::TestEngine t;
    t.Frame(10);
    EXPECT_EQ(t.engine().clock().frameCount, 10u);
}

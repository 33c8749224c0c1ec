/*
 * Checks that a scene whose builder throws leads to the problem page, and that the page names the
 * scene and repeats the reason.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/ProblemScene.h"
#include "engine/ui/TextLabel.h"
#include "support/TestEngine.h"

TEST(ProblemScene, RefusedLoadLeadsToAPageThatSaysWhatFailed) {
    testing_support::TestEngine t;
    swingshot::RegisterProblemScene(t.engine());
    t.engine().scenes().Register("GameScene", [](engine::Scene&) {
        throw std::runtime_error("match.json: ball.radius: must be a number from 0.01 to 10, not 1e+39");
    });
    t.engine().scenes().LoadScene("GameScene");
    // The builder's exception has to be caught inside the engine's frame. If it came out here, the
    // application would end instead of showing the page.
    ASSERT_NO_THROW(t.Frame(2));
    EXPECT_EQ(t.engine().scenes().activeScene().name(), swingshot::kProblemSceneName);
    auto* label = t.engine().FindObjectOfType<engine::TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->text.find("\"GameScene\" could not be loaded"), std::string::npos) << label->text;
    EXPECT_NE(label->text.find("ball.radius"), std::string::npos) << label->text;
}

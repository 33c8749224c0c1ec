#include <gtest/gtest.h>

#include "app/CommandLine.h"

using swingshot::ParseCommandLine;

TEST(CommandLine, ParsesEveryFlag) {
    auto r = ParseCommandLine({"--headless", "--scene", "GameScene", "--seed", "7", "--frames", "120", "--data-dir",
                               "/tmp/x", "--match"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.match);
    EXPECT_EQ(r.options.scene, "GameScene");
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.frames, 120u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
}

TEST(CommandLine, RejectsBadInput) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--seed"},         {"--seed", "-3"},      {"--frames", "12x"},
        {"--scene", "--seed"}, {"--match"},        {"--headless", "--screenshot", "a.png"},
        {"--scene", "../etc"}, {"--frames", "99999999999999999999999"},
    };
    for (const auto& args : bad) {
        EXPECT_NE(ParseCommandLine(args).error, "") << args[0];
    }
}

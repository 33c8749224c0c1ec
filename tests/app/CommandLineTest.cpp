/*
 * Checks ParseCommandLine from both sides: flags and links that must reach the options with an
 * empty error, and argument lists that must produce an error text.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using swingshot::ParseCommandLine;

TEST(CommandLine, ParsesEveryFlag) {
    auto r = ParseCommandLine({"--headless", "--scene", "GameScene", "--seed", "7", "--frames", "120", "--data-dir",
                               "/tmp/x"});
    // Stops the test here on an error, so the options below are not compared after a failed parse.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    // Parsed apart from the list above, because --match refuses the --scene and --frames given
    // there.
    EXPECT_TRUE(ParseCommandLine({"--headless", "--match", "--seed", "3"}).options.match);
    EXPECT_EQ(r.options.scene, "GameScene");
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.frames, 120u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(ParseCommandLine({"--rooms", "127.0.0.1:7411"}).options.rooms, "127.0.0.1:7411");
    // The desktop's URL handler passes the link alone, as it was clicked.
    EXPECT_EQ(ParseCommandLine({"swingshot://play?roomid=a&region=eu"}).options.link, "swingshot://play?roomid=a&region=eu");
}

TEST(CommandLine, RejectsBadInput) {
    // The lists cover unknown flags, missing values (also where the next word is another flag),
    // numbers that are negative, carry letters or overflow, flags that exclude or require each
    // other, incomplete room addresses, and links that are doubled, too long or lack their scheme.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--seed"},         {"--seed", "-3"},      {"--frames", "12x"},
        {"--scene", "--seed"}, {"--match"},        {"--headless", "--screenshot", "a.png"},
        {"--scene", "../etc"}, {"--frames", "99999999999999999999999"},
        // A whole match has its own length and scene: a frame count or scene would be ignored.
        {"--headless", "--match", "--frames", "600"}, {"--headless", "--match", "--scene", "GameScene"},
        {"--rooms", "localhost"}, {"--rooms", ":7350"}, {"--rooms", "localhost:"},
        {"swingshot://play?roomid=a", "swingshot://play?roomid=b"}, {"swingshot://play?roomid=" + std::string(2000, 'a')},
        {"--headless", "--match", "swingshot://play?roomid=a"}, {"play?roomid=a"},
    };
    for (const auto& args : bad) {
        EXPECT_NE(ParseCommandLine(args).error, "") << args[0];
    }
}

// What the seed decides in a match of bots: the course too, and every golfer has a name of its own.
#include <gtest/gtest.h>

#include <set>

#include "course/MapManager.h"
#include "golfers/PlayerController.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/RoundManager.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {
struct MatchStart {
    int course;
    std::set<std::string> names;
    size_t golfers;
};

// Plays the opening of one match in an engine of its own and returns plain values, because the
// scene's objects do not outlive the call.
MatchStart PressPlay(uint64_t seed, bool bots) {
    // This index is static and would carry over from the match before; resetting it makes each
    // call count as a first match.
    MapManager::lastIdx = -1;
    testing_support::TestEngine t(seed);
    GameSceneOptions options;
    options.localGolferIsBot = bots;
    RegisterMatchScenes(t.engine(), options);
    t.engine().scenes().LoadScene(kGameSceneName);
    t.Frame();
    GameManager::Instance->Play();
    const RoundManager& round = *GameManager::Instance->roundManager;
    // The number of golfers is kept beside the set of names: a set merges duplicates, so a shared
    // name shows up as fewer names than golfers.
    MatchStart s{round.mapManager->mapIndex, {}, round.players.size()};
    for (const PlayerController* p : round.players) s.names.insert(p->DisplayName());
    return s;
}
}  // namespace

TEST(BotMatchSetup, SeedChoosesTheCourseOfABotMatchAndNamesAreDistinct) {
    std::set<int> courses, firstMatchCourses;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        const MatchStart bots = PressPlay(seed, true);
        courses.insert(bots.course);
        EXPECT_EQ(bots.names.size(), bots.golfers) << "seed " << seed << ": two golfers share a name";
        firstMatchCourses.insert(PressPlay(seed, false).course);
    }
    // Eight seeds need to give only two different courses between them, so the check does not
    // depend on which seed picks which.
    EXPECT_GT(courses.size(), 1u) << "every bot match played the same course";
    EXPECT_EQ(firstMatchCourses, std::set<int>{0}) << "a person's first match still plays the first course";
}

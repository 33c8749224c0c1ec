// A match on a store that refuses writes still ends, and the HUD says why progress is not saved.
#include <gtest/gtest.h>

#include <sstream>

#include "course/MapManager.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/HeadlessMatch.h"
#include "match/NoticeLabel.h"
#include "support/StoreLock.h"
#include "support/TestEngine.h"

using namespace swingshot;
using testing_support::StoreLock;
using testing_support::TempDir;

TEST(StoreTroubleMatch, MatchOnALockedStoreEndsAndTheHudSaysWhy) {
    // Both lock modes must give the same outcome, each in a fresh directory so that the second
    // pass starts from its own store.
    for (const auto mode : {StoreLock::Mode::Write, StoreLock::Mode::Exclusive}) {
        TempDir dir;
        // The 3 is stored before the lock is taken, because writes are refused afterwards.
        engine::Preferences::Open(dir.path() / "prefs.sqlite")->SetInt("gamesPlayed", 3);
        StoreLock lock(dir.path() / "prefs.sqlite", mode);
        // Resets the static map choice left behind by an earlier match in the same process.
        MapManager::lastIdx = -1;
        engine::Engine eng(engine::EngineConfig{5, dir.path()});
        GameSceneOptions options;
        options.localGolferIsBot = true;
        RegisterMatchScenes(eng, options);
        std::string shown;
        HeadlessMatchResult result;
        // The limit is 108,000 frames, or 30 minutes at 60 frames a second. The callback keeps the
        // last text seen on an active notice, so it can still be checked after the match is over.
        ASSERT_NO_THROW(result = PlayHeadlessMatch(eng, 60ull * 60 * 30, [&] {
            if (auto* n = eng.FindObjectOfType<NoticeLabel>()) {
                if (n->gameObject().activeSelf()) shown = n->label->text;
            }
        }));
        EXPECT_NE(result.lines.back().find("\"type\":\"summary\""), std::string::npos);
        EXPECT_NE(shown.find("progress cannot be saved: the store is in use"), std::string::npos) << shown;
        EXPECT_GT(eng.prefs().pendingChanges(), 0u) << "the result waits for the store";
        lock.Release();
        // This write comes after the release and gives the waiting changes a chance to go out with
        // it.
        eng.prefs().SetInt("flush", 1);
        // The match counted one more game, and 3 + 1 = 4 shows that it was added to the stored
        // value rather than replacing it.
        EXPECT_EQ(eng.prefs().GetInt("gamesPlayed"), 4) << "the waiting result landed on the stored 3";
        // A store in use must not be mistaken for a damaged one and set aside.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.sqlite.corrupt-1"));
    }
}

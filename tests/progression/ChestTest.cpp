/*
 * Follows a chest from its fall through its openings to the moment the player collects, mainly in
 * the scene that BuildChestScreen makes on the fixture's services. In the normal run frames
 * advance the animator, and events in its clips report the end of the drop and of an opening. An
 * opening needs the idle state, so tests wait for DropDone before OpenOnce. Items are credited at
 * their first stop and then go on to a place in a grid. Other tests cover the grid arithmetic, a
 * card item alone, and animation files that are broken or absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "progression/Card.h"
#include "progression/Chest.h"
#include "progression/ChestCard.h"
#include "progression/ChestCoin.h"
#include "progression/ChestDropper.h"
#include "progression/ChestFixture.h"
#include "progression/ChestItem.h"
#include "progression/ChestScreen.h"
#include "progression/ChestUI.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using engine::Vec3;
using swingshot::Chest;
using swingshot::ChestCard;
using swingshot::ChestCoin;
using swingshot::ChestItem;
using testing_support::ChestServices;
using testing_support::TestEngine;

namespace {

Chest& FindChest(TestEngine& t) {
    Chest* chest = t.scene().FindObjectOfType<Chest>(true);
    if (!chest) throw std::logic_error("no chest in the scene");
    return *chest;
}

bool Shown(engine::Button* b) { return b->gameObject().activeInHierarchy(); }

// Runs frames until `done` holds, at most `seconds` of game time.
template <typename Pred>
bool RunUntil(TestEngine& t, float seconds, Pred done) {
    // Counts 60 frames to a second, so 3 seconds allow 180. The condition is tested before each
    // frame and once more after the last, so one that already holds runs no frame and one met by
    // the final frame still counts.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (done()) return true;
        t.Frame();
    }
    return done();
}

/// The real chest scene on the fixture's services, started.
struct ChestScene {
    TestEngine t;
    // Must be declared after the engine, which its constructor uses. Members are destroyed in
    // reverse order, so the services also go first and reset the global transition, whose lambda
    // points into them.
    ChestServices services{t};
    Chest* chest = nullptr;

    ChestScene() {
        swingshot::BuildChestScreen(t.scene());
        t.Frame();
        chest = &FindChest(t);
    }
    bool DropDone() {
        return RunUntil(t, 3, [this] { return chest->state() == Chest::State::Idling; });
    }
    // Opens once and waits until the chest has finished the opening.
    void OpenOnce() {
        // An ASSERT in a helper leaves only the helper; the calling test carries on, and its own
        // checks have to notice.
        ASSERT_EQ(chest->state(), Chest::State::Idling);
        chest->Open();
        ASSERT_EQ(chest->state(), Chest::State::Opening);
        // Waits for the end of Opening rather than for Idling, because the last opening leads to
        // MovingOff.
        ASSERT_TRUE(RunUntil(t, 3, [this] { return chest->state() != Chest::State::Opening; }));
    }
};

}  // namespace

TEST(ChestGrid, FourItemsFillARowOfThreeAndCentreTheFourthBelow) {
    const Vec3 p(10, 20, 5);
    // Columns are 3 apart and rows 3.2 apart. Two rows sit 1.6 above and below the anchor's y of
    // 20, at 21.6 and 18.4, and the fourth item takes the middle x of 10.
    const std::vector<Vec3> expected = {{7, 21.6f, 5}, {10, 21.6f, 5}, {13, 21.6f, 5}, {10, 18.4f, 5}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 got = Chest::LandingPosition(p, i, 4);
        EXPECT_NEAR(got.x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(got.y, expected[i].y, 1e-4f) << i;
        EXPECT_FLOAT_EQ(got.z, 5) << i;
    }
}

TEST(ChestGrid, ShortLastRowsAreCentredAndFullRowsAreNot) {
    struct Case {
        int index, total;
        float x, y;
    };
    // Relative to the anchor.
    const Case cases[] = {
        {0, 1, 0, 3.2f},            // one item alone, centred
        {0, 2, -1.5f, 3.2f},        // two side by side around the middle
        {1, 2, 1.5f, 3.2f},
        {2, 3, 3, 1.6f},            // a full row keeps its columns
        {3, 5, -1.5f, -1.6f},       // a second row of two
        {4, 5, 1.5f, -1.6f},
        {8, 9, 3, -8},              // three full rows hang down from the anchor
    };
    // The row height depends on the total as well as the index: a lone row of one or two sits at
    // 3.2, but with a third item it drops to 1.6. Five items leave two in the second row, at -1.5
    // and 1.5 instead of a full row's -3, 0 and 3.
    for (const Case& c : cases) {
        const Vec3 got = Chest::LandingPosition(Vec3(0), c.index, c.total);
        EXPECT_NEAR(got.x, c.x, 1e-4f) << c.index << " of " << c.total;
        EXPECT_NEAR(got.y, c.y, 1e-4f) << c.index << " of " << c.total;
    }
}

TEST(ChestScene, ClipEventsDriveTheChestFromTheDropToMovingOff) {
    ChestScene s;
    Chest& chest = *s.chest;
    swingshot::ChestUI& ui = *chest.chestUI;
    ASSERT_EQ(chest.startingOpenCount, 4);
    EXPECT_EQ(chest.state(), Chest::State::Dropping);
    EXPECT_EQ(chest.openCount(), 4);
    EXPECT_EQ(ui.openButtonCount->text, "4");
    EXPECT_FALSE(Shown(ui.openButton));
    EXPECT_FALSE(Shown(ui.collectButton));

    // Opening while it still falls does nothing.
    chest.Open();
    EXPECT_EQ(chest.state(), Chest::State::Dropping);
    EXPECT_TRUE(chest.chestItems().empty());

    ASSERT_TRUE(s.DropDone());
    EXPECT_TRUE(Shown(ui.openButton));
    for (int i = 1; i <= 4; ++i) {
        s.OpenOnce();
        EXPECT_EQ(chest.openCount(), 4 - i);
        EXPECT_EQ(chest.chestItems().size(), static_cast<size_t>(i));
        // After the fourth opening the chest goes straight to MovingOff, so the idle checks hold
        // for the first three only.
        if (i < 4) {
            EXPECT_EQ(chest.state(), Chest::State::Idling) << i;
            EXPECT_TRUE(Shown(ui.openButton)) << i;
            EXPECT_EQ(ui.openButtonCount->text, std::to_string(4 - i));
        }
    }
    EXPECT_EQ(chest.state(), Chest::State::MovingOff);
    EXPECT_FALSE(Shown(ui.openButton));
    EXPECT_TRUE(Shown(ui.collectButton));
    EXPECT_FALSE(ui.openButtonCount->gameObject().activeInHierarchy());
    // The chest's own state is already MovingOff, but the animator may need further frames to
    // enter its MoveOff state, so the test waits up to 2 seconds.
    ASSERT_TRUE(RunUntil(s.t, 2, [&] { return s.chest->animator()->GetCurrentStateInfo(0).IsName("MoveOff"); }));

    ui.Collect();
    // The fixture replaced the default transition with a recorder, so the request for the next
    // scene is stored there and can be compared.
    EXPECT_EQ(s.services.fades, std::vector<std::string>{"SampleMainMenuScene"});
}

TEST(ChestScene, EventsOutOfStepAreRefusedLoudlyAndChangeNothing) {
    ChestScene s;
    Chest& chest = *s.chest;
    {
        engine::LogCapture log;
        chest.DoneOpening();
        EXPECT_EQ(chest.state(), Chest::State::Dropping);
        EXPECT_TRUE(log.Contains("DoneOpening while Dropping"));
    }
    ASSERT_TRUE(s.DropDone());
    {
        engine::LogCapture log;
        chest.DoneDropping();
        chest.HitGround();
        chest.DoneOpening();
        EXPECT_EQ(chest.state(), Chest::State::Idling);
        EXPECT_TRUE(log.Contains("DoneDropping while Idling"));
        EXPECT_TRUE(log.Contains("DoneOpening while Idling"));
        EXPECT_TRUE(chest.chestItems().empty());
        EXPECT_EQ(chest.openCount(), 4);
    }
    // No frame runs between the two calls, so the first must leave Idling, add its item and lower
    // the count before it returns.
    chest.Open();
    // A second tap during the opening gives no second item.
    chest.Open();
    EXPECT_EQ(chest.chestItems().size(), 1u);
    EXPECT_EQ(chest.openCount(), 3);
}

TEST(ChestScene, EveryItemIsCreditedOnceWhatItShowedAndLandsInTheGrid) {
    ChestScene s;
    ASSERT_TRUE(s.DropDone());
    for (int i = 0; i < 4; ++i) s.OpenOnce();
    // OpenOnce returns when the chest has finished, which can be before the item has landed, so
    // the flights need their own wait.
    ASSERT_TRUE(RunUntil(s.t, 3, [&] {
        for (ChestItem* item : s.chest->chestItems()) {
            if (!item->landed()) return false;
        }
        return true;
    }));
    s.t.Seconds(2);  // the grid moves down; nothing is credited again

    int coins = 0;
    // Several bundles can hold the same card, so copies are summed per card: bundles of 3 and 5
    // must leave its count at 8.
    std::map<swingshot::Card*, int> copies;
    for (ChestItem* item : s.chest->chestItems()) {
        EXPECT_TRUE(item->credited());
        if (auto* card = dynamic_cast<ChestCard*>(item)) {
            copies[card->card()] += card->count();
        } else {
            ASSERT_NE(dynamic_cast<ChestCoin*>(item), nullptr);
            coins += item->count();
        }
    }
    EXPECT_EQ(s.services.profile->coins(), coins);
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), coins);
    for (auto& [card, n] : copies) {
        EXPECT_EQ(card->cardCount(), n) << card->cardName();
        EXPECT_TRUE(card->unlocked()) << card->cardName();
        // The default of -1 cannot match a sum of copies, so a missing key fails instead of
        // passing.
        EXPECT_EQ(PlayerPrefs::GetInt("card-count-" + card->cardName(), -1), n) << card->cardName();
    }
    // The grid's 4 places, moved down by 7 after the chest left.
    const Vec3 p = s.chest->cardMoveToEndTranform->transform().position();
    for (int i = 0; i < 4; ++i) {
        // With four items the rows stood at 1.6 and -1.6 from the anchor, so they end at -5.4 and
        // -8.6.
        const Vec3 want = Chest::LandingPosition(p, i, 4) - Vec3(0, 7, 0);
        const Vec3 got = s.chest->chestItems()[static_cast<size_t>(i)]->transform().position();
        EXPECT_NEAR(got.x, want.x, 1e-3f) << i;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << i;
    }
}

TEST(ChestScene, LeavingDuringTheFlightKeepsWhatWasAlreadyShown) {
    ChestScene s;
    ASSERT_TRUE(s.DropDone());
    s.chest->Open();
    ChestItem& item = *s.chest->chestItems().front();
    // Not yet at the first stop: nothing given.
    s.t.Seconds(0.3f);
    EXPECT_FALSE(item.credited());
    EXPECT_EQ(s.services.profile->coins(), 0);
    ASSERT_TRUE(RunUntil(s.t, 1, [&] { return item.credited(); }));
    // The roll is random, so the item may be a card, in which case the profile's coins must stay
    // at 0.
    const int coinsShown = dynamic_cast<ChestCoin*>(&item) ? item.count() : 0;
    EXPECT_EQ(s.services.profile->coins(), coinsShown);
}

TEST(ChestCardItem, AFirstCardShowsTheNewIndicatorAndUnlocksALaterOneDoesNot) {
    TestEngine t;
    ChestServices services(t);
    swingshot::Card& locked = *services.deck->allCards().back();
    ASSERT_FALSE(locked.unlocked());
    std::vector<ChestCard*> items;
    // Both items carry the same card, which the fixture leaves locked. The first finds it locked
    // and the second finds it already unlocked by the first.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& o = t.Create("ChestCard");
        auto& item = o.AddComponent<ChestCard>();
        item.newIndicator = &t.Create("New");
        item.SetupCard(locked);
        item.SetCount(3);
        EXPECT_FALSE(item.newIndicator->activeSelf());
        // 0 copies of the 2 that level 1 needs, then 3 (a full bar).
        EXPECT_FLOAT_EQ(item.sliderValue(), i == 0 ? 0.0f : 1.0f);
        item.ShowAndMoveTo(Vec3(0, 2, 0), Vec3(1, 1, 0), [] {});
        t.Seconds(1.6f);
        // The first item must be credited before the next is set up, or the second bar would still
        // start from 0 copies.
        ASSERT_TRUE(item.credited());
        items.push_back(&item);
    }
    EXPECT_TRUE(items[0]->newIndicator->activeSelf());
    EXPECT_FALSE(items[1]->newIndicator->activeSelf());
    EXPECT_TRUE(locked.unlocked());
    EXPECT_EQ(locked.cardCount(), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("unlocked-" + locked.cardName(), 0), 1);
    // The bar was 0 at setup; the 3 credited copies exceed the 2 needed, so it stops at full.
    EXPECT_FLOAT_EQ(items[0]->sliderValue(), 1.0f);
}

namespace {

// A controller for the chest's bones made in the test: `drop` and `open` list the events of
// those clips; a state left out of `clips` has no clip.
std::shared_ptr<engine::AnimatorController> Controller(const std::vector<std::string>& clips,
                                                       const std::vector<std::string>& dropEvents,
                                                       const std::vector<std::string>& openEvents) {
    auto clip = [](const std::string& name, const std::vector<std::string>& events) {
        nlohmann::json e = nlohmann::json::array();
        float at = 0.5f;
        // The time is raised before it is used, so the first event falls at 0.6 and the second at
        // 0.7, inside the one-second clip and in the order listed.
        for (const std::string& ev : events) e.push_back({{"t", at += 0.1f}, {"name", ev}});
        return engine::AnimationClip::FromJson({{"name", name}, {"length", 1.0}, {"loop", false}, {"events", e},
                                                 {"keys", nlohmann::json::array({{{"t", 0.0}, {"pos", {{"ChestBody", {0, 0, 0}}}}}})}},
                                                name);
    };
    nlohmann::json states = nlohmann::json::array();
    for (const char* st : {"Drop", "Idle", "Open", "MoveOff"}) {
        const bool has = std::find(clips.begin(), clips.end(), st) != clips.end();
        states.push_back(has ? nlohmann::json{{"name", st}, {"clip", st}} : nlohmann::json{{"name", st}});
    }
    // Both triggers are declared, so a missing parameter cannot be the fault reported. Transitions
    // stay empty because the faulty chest must not get as far as using one.
    const nlohmann::json json = {
        {"name", "TestChest"},
        {"parameters", {{{"name", "Open"}, {"type", "trigger"}}, {{"name", "MoveOff"}, {"type", "trigger"}}}},
        {"layers", {{{"name", "Base"}, {"default", "Drop"}, {"states", states}, {"transitions", nlohmann::json::array()}}}}};
    return engine::AnimatorController::FromJson(json, "test", [&](const std::string& name) {
        return clip(name, name == "Drop" ? dropEvents : name == "Open" ? openEvents : std::vector<std::string>{});
    });
}

struct BadAnimationCase {
    std::string name;
    std::vector<std::string> clips;
    std::vector<std::string> dropEvents;
    std::vector<std::string> openEvents;
    std::string message;
};

void PrintTo(const BadAnimationCase& c, std::ostream* os) { *os << c.name; }

class ChestAnimation : public ::testing::TestWithParam<BadAnimationCase> {};

}  // namespace

TEST_P(ChestAnimation, AMissingClipOrEventStopsTheChestWithItsName) {
    const BadAnimationCase& c = GetParam();
    TestEngine t;
    ChestServices services(t);
    swingshot::BuildChestScreen(t.scene());
    Chest& chest = FindChest(t);
    // The scene's own animator, swapped for the faulty one before anything starts.
    chest.GetComponent<engine::Animator>()->SetController(Controller(c.clips, c.dropEvents, c.openEvents));
    // Installed before the first frame, because the chest reports the fault to the log when it
    // starts, not by an exception to the caller.
    engine::LogCapture log;
    t.Frame(3);
    EXPECT_TRUE(log.Contains(c.message)) << c.message;
    // A healthy chest holds 4 openings after one frame, so 0 after three means its start was cut
    // short.
    EXPECT_EQ(chest.openCount(), 0) << "the chest started anyway";
}

// The event cases show why the check matters: without DoneDropping the chest would fall and not
// become idle, and without DoneOpening it would stay in Opening, so it must refuse to start.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChestAnimation,
    ::testing::Values(
        BadAnimationCase{"NoOpenClip", {"Drop", "Idle", "MoveOff"}, {"HitGround", "DoneDropping"}, {}, "no clip for state Open"},
        BadAnimationCase{"NoMoveOffClip", {"Drop", "Idle", "Open"}, {"HitGround", "DoneDropping"}, {"DoneOpening"},
                         "no clip for state MoveOff"},
        BadAnimationCase{"DropNeverEnds", {"Drop", "Idle", "Open", "MoveOff"}, {"HitGround"}, {"DoneOpening"},
                         "has no event DoneDropping"},
        BadAnimationCase{"OpeningNeverEnds", {"Drop", "Idle", "Open", "MoveOff"}, {"HitGround", "DoneDropping"}, {},
                         "has no event DoneOpening"}),
    [](const ::testing::TestParamInfo<BadAnimationCase>& info) { return info.param.name; });

TEST(ChestScene, AMissingControllerFileFailsTheSceneLoudly) {
    // The content the scene reads comes from $SWINGSHOT_ASSETS when set.
    testing_support::TempDir dir;
    // With the content file present, the controller file is the one the scene fails on.
    std::filesystem::copy_file(std::filesystem::path(SWINGSHOT_SOURCE_DIR) / "assets" / "chest.json", dir.path() / "chest.json");
    ::setenv("SWINGSHOT_ASSETS", dir.path().c_str(), 1);
    TestEngine t;
    ChestServices services(t);
    try {
        swingshot::BuildChestScreen(t.scene());
        // ADD_FAILURE lets the test continue, where FAIL would return and skip the unsetenv below,
        // leaving later tests in the process on this directory.
        ADD_FAILURE() << "the chest scene was built without its animations";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("chest.controller.json"), std::string::npos) << e.what();
    }
    ::unsetenv("SWINGSHOT_ASSETS");
}

TEST(ChestScene, TheSkinShareRollsAgainSoEveryOpeningGivesAnItem) {
    ChestScene s;
    // Skins nine times as likely as anything else: most rolls come up empty.
    s.chest->chestDropper->skinChance = 18;
    ASSERT_TRUE(s.DropDone());
    // At nine empty rolls to one useful one, four openings without a second roll would yield four
    // items about once in 10,000 runs.
    for (int i = 0; i < 4; ++i) s.OpenOnce();
    ASSERT_EQ(s.chest->chestItems().size(), 4u);
    for (ChestItem* item : s.chest->chestItems()) EXPECT_GT(item->count(), 0);
}

TEST(ChestScene, AnOpeningWhoseRollFailsLeavesTheChestReadyToOpen) {
    ChestScene s;
    ASSERT_TRUE(s.DropDone());
    // The card content gone (a broken start-up): a card roll cannot be made.
    s.chest->chestDropper->coinChance = 0;
    // With coins off, an empty roll is repeated and a card roll needs the deck, so Open has no way
    // to succeed.
    engine::Destroy(&s.services.deck->gameObject());
    s.t.Frame();
    EXPECT_THROW(s.chest->Open(), std::logic_error);
    EXPECT_EQ(s.chest->state(), Chest::State::Idling);
    // A failed roll must cost nothing: the count stays at 4 and the button stays, so the player
    // can try again.
    EXPECT_EQ(s.chest->openCount(), 4);
    EXPECT_TRUE(Shown(s.chest->chestUI->openButton));
}

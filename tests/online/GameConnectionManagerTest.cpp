/*
 * Checks how the connection monitor spends its rejoin budgets and how three screens show the
 * result. The tests feed service notifications to the monitor by calling its handlers and mostly
 * advance time by calling Tick, so each moment is exact to a frame. The monitor's events are
 * recorded in order for the budget tests, while the screen tests read which popups are active
 * after each notification. Local and opponent losses have separate budgets of 10 s, and neither is
 * refilled within a match.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "online/GameConnectionManager.h"
#include "online/GameConnectionUIManager.h"
#include "online/HardGameConnectionUIManager.h"
#include "online/OnlineTestSupport.h"
#include "online/SoftGameConnectionUIManager.h"

using namespace swingshot;

namespace {

// The monitor on the engine's in-process room service: its client state stays disconnected, and a
// rejoin never starts (there was no room), so every attempt is a "cannot" one. Notifications are
// delivered by hand as the service would; time goes by in frames of 1/60 s.
struct Monitor {
    online_tests::OnlineEngine t;
    GameConnectionManager* m = nullptr;
    std::vector<std::string> events;

    // Subscribes to all six events so a test can compare their order as well as their number. The
    // handlers capture `this`, so a Monitor must stay where it was built: a copied or moved one
    // would leave them writing to the old object.
    explicit Monitor(bool retry = true) {
        m = &t.Create("GameConnectionManager").AddComponent<GameConnectionManager>(10.0f);
        m->shouldTryToReconnect = retry;
        m->OnDisconnect.Subscribe([this] { events.push_back("disconnect"); });
        m->OnReconnect.Subscribe([this] { events.push_back("reconnect"); });
        m->OnReconnectFailed.Subscribe([this] { events.push_back("reconnectFailed"); });
        m->OnOpponentDisconnect.Subscribe([this] { events.push_back("opponentDisconnect"); });
        m->OnOpponentReconnect.Subscribe([this] { events.push_back("opponentReconnect"); });
        m->OnOpponentReconnectFailed.Subscribe([this] { events.push_back("opponentReconnectFailed"); });
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame. Without it a product such as 9.9f * 60 could
        // land just under 594 and lose a frame to truncation.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) m->Tick(1.0f / 60.0f);
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// Matches the whole text of a line, not a part of it, so a message with anything added to it is
// not counted.
int LinesWith(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.text == text;
    return n;
}

TEST(GameConnectionManager, TriesToRejoinOnceASecondAfterTheLossUntilTheBudgetIsSpent) {
    Monitor mon;
    engine::LogCapture log;
    mon.m->OnDisconnected(engine::DisconnectCause::ConnectionLost);
    EXPECT_TRUE(mon.m->lostConnection);
    std::vector<float> attempts;
    float elapsed = 0;
    // The 12 s limit ends the loop when the failure event never comes; the check on `elapsed` then
    // reports it instead of the test hanging.
    while (mon.Count("reconnectFailed") == 0 && elapsed < 12) {
        // Comparing the count before and after a single tick dates each attempt to the frame that
        // logged it.
        const int before = LinesWith(log, "cannot to rejoin");
        mon.m->Tick(1.0f / 60.0f);
        elapsed += 1.0f / 60.0f;
        if (LinesWith(log, "cannot to rejoin") > before) attempts.push_back(elapsed);
    }
    EXPECT_NEAR(elapsed, 10.0f, 0.02f);
    // A budget of 10 s with one attempt per second leaves room for nine, at about 1 s to 9 s; at
    // 10 s the loss is given up instead of tried again.
    ASSERT_EQ(attempts.size(), 9u);
    EXPECT_NEAR(attempts.front(), 1.0f, 0.02f) << "the first attempt comes 1 s after the loss";
    for (size_t i = 1; i < attempts.size(); ++i) EXPECT_NEAR(attempts[i] - attempts[i - 1], 1.0f, 0.02f) << i;
    EXPECT_FALSE(mon.m->lostConnection);
    EXPECT_LE(mon.m->RejoinTimer(), 0.0f);
    mon.Run(3);
    EXPECT_EQ(LinesWith(log, "cannot to rejoin"), 9) << "no attempts once given up";
}

TEST(GameConnectionManager, WithoutRetriesTheCountdownStillRunsOutAndNothingIsTried) {
    Monitor mon(false);
    engine::LogCapture log;
    mon.m->OnDisconnected(engine::DisconnectCause::Timeout);
    mon.Run(9.9f);
    EXPECT_EQ(mon.Count("reconnectFailed"), 0);
    // 9.9 s and 0.2 s make 10.1 s, so the two checks enclose the 10 s limit from both sides
    // without depending on the exact frame.
    mon.Run(0.2f);
    EXPECT_EQ(mon.Count("reconnectFailed"), 1);
    // Both messages are counted, since an attempt logs one or the other depending on whether the
    // rejoin could start.
    EXPECT_EQ(LinesWith(log, "tried to rejoin") + LinesWith(log, "cannot to rejoin"), 0);
}

TEST(GameConnectionManager, ASecondLossInTheMatchHasOnlyWhatTheFirstLeft) {
    Monitor mon;
    mon.m->OnDisconnected(engine::DisconnectCause::ConnectionLost);
    // Uses up 6 s of the 10, so 4 s must be left after the rejoin. The second loss then survives
    // 3.9 s and fails by 4.1 s.
    mon.Run(6.0f);
    mon.m->OnJoinedRoom();
    EXPECT_EQ(mon.Count("reconnect"), 1);
    EXPECT_FALSE(mon.m->lostConnection);
    EXPECT_NEAR(mon.m->RejoinTimer(), 4.0f, 0.05f);
    // Thirty seconds of play while connected must neither drain the remaining 4 s nor top it up.
    mon.Run(30.0f);
    EXPECT_NEAR(mon.m->RejoinTimer(), 4.0f, 0.05f) << "the budget is never refilled";
    mon.m->OnDisconnected(engine::DisconnectCause::ConnectionLost);
    mon.Run(3.9f);
    EXPECT_EQ(mon.Count("reconnectFailed"), 0);
    mon.Run(0.2f);
    EXPECT_EQ(mon.Count("reconnectFailed"), 1);
}

TEST(GameConnectionManager, TheOpponentsBudgetRunsOnItsOwnAndKeepsWhatIsLeft) {
    Monitor mon;
    engine::RoomPlayer other;
    other.actorNumber = 2;
    mon.m->OnPlayerLeftRoom(other);
    EXPECT_TRUE(mon.m->opponentLostConnection);
    // Leaves 10 - 3 = 7 s for the opponent. Their second absence lasts through 6.9 s and is over
    // by 7.1 s, while the local timer still stands at its full 10 s because the local player was
    // never lost.
    mon.Run(3.0f);
    mon.m->OnPlayerEnteredRoom(other);
    EXPECT_FALSE(mon.m->opponentLostConnection);
    EXPECT_NEAR(mon.m->OpponentRejoinTimer(), 7.0f, 0.05f);
    EXPECT_NEAR(mon.m->RejoinTimer(), 10.0f, 1e-4f);
    mon.m->OnPlayerLeftRoom(other);
    mon.Run(6.9f);
    EXPECT_EQ(mon.Count("opponentReconnectFailed"), 0);
    mon.Run(0.2f);
    // Comparing the full list also proves that the opponent's absence raised none of the local
    // player's events.
    EXPECT_EQ(mon.events, (std::vector<std::string>{"opponentDisconnect", "opponentReconnect", "opponentDisconnect",
                                                    "opponentReconnectFailed"}));
}

TEST(GameConnectionManager, ARefusedRejoinEndsTheLossAtOnce) {
    Monitor mon;
    mon.m->OnDisconnected(engine::DisconnectCause::ConnectionLost);
    // About 8.5 s of budget is left when the refusal arrives, so the failure counted next comes
    // from the refusal and not from the countdown.
    mon.Run(1.5f);
    mon.m->OnJoinRoomFailed(9, "invalid token");
    EXPECT_EQ(mon.Count("reconnectFailed"), 1);
    EXPECT_FALSE(mon.m->lostConnection);
    // Longer than the whole budget: a countdown still running in the background would raise a
    // second failure here.
    mon.Run(12.0f);
    EXPECT_EQ(mon.Count("reconnectFailed"), 1);
}

// ---- the screens ------------------------------------------------------------------------------

struct Popups {
    engine::GameObject *disconnect, *failed, *opponent, *opponentFailed;
};

enum class Screen { Full, Hard, Soft };

// A monitor and one screen of `kind` over four notices (the ones the screen has no field for are
// never touched).
struct ScreenRig {
    online_tests::OnlineEngine t;
    GameConnectionManager* m = nullptr;
    Popups p{};
    engine::TextLabel *localTimer = nullptr, *opponentTimer = nullptr;

    // The batch lives until the constructor returns, so it spans both the AddComponent calls and
    // the assignments of popups, labels and monitor that follow them. Keep new wiring inside this
    // constructor, for a screen needs its fields set before it wakes.
    explicit ScreenRig(Screen kind) {
        engine::Engine::ActivationBatch batch(t.engine());
        m = &t.Create("Monitor").AddComponent<GameConnectionManager>(10.0f);
        p = {&t.Create("Disconnect"), &t.Create("Failed"), &t.Create("Opponent"), &t.Create("OpponentFailed")};
        engine::GameObject& screen = t.Create("Screen");
        if (kind == Screen::Full) {
            auto& s = screen.AddComponent<GameConnectionUIManager>();
            s.disconnectPopup = p.disconnect;
            s.reconnectFailedPopup = p.failed;
            s.opponentDisconnectPopup = p.opponent;
            s.opponentReconnectFailedPopup = p.opponentFailed;
            localTimer = s.localRejoinTimerText = &t.Create("LocalTimer").AddComponent<engine::TextLabel>();
            opponentTimer = s.opponentRejoinTimerText = &t.Create("OpponentTimer").AddComponent<engine::TextLabel>();
            s.gameConnectionManager = m;
        } else if (kind == Screen::Hard) {
            auto& s = screen.AddComponent<HardGameConnectionUIManager>();
            s.disconnectPopup = p.disconnect;
            s.opponentDisconnectPopup = p.opponent;
            s.gameConnectionManager = m;
        } else {
            auto& s = screen.AddComponent<SoftGameConnectionUIManager>();
            s.disconnectPopup = p.disconnect;
            s.reconnectFailedPopup = p.failed;
            s.opponentReconnectFailedPopup = p.opponentFailed;
            s.gameConnectionManager = m;
        }
    }
    // Which notices show, as "d f o F" letters (disconnect, failed, opponent, opponent failed).
    std::string Shown() const {
        // The letters are added in a fixed order, so a state has one spelling, and an empty string
        // means that no notice shows.
        std::string s;
        if (p.disconnect->activeSelf()) s += 'd';
        if (p.failed->activeSelf()) s += 'f';
        if (p.opponent->activeSelf()) s += 'o';
        if (p.opponentFailed->activeSelf()) s += 'F';
        return s;
    }
};

struct ScreenCase {
    const char* name;
    Screen screen;
    // The notices shown after each step of: opponent left, opponent back, local loss, rejoin
    // failed, opponent left, opponent gave up.
    std::vector<std::string> shown;
};

class ConnectionScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ConnectionScreens, ShowTheirNoticesForEachEvent) {
    ScreenRig rig(GetParam().screen);
    rig.t.Frame();
    // Notices the screen does not own keep what the scene gave them; those it owns start hidden.
    EXPECT_EQ(rig.Shown(), GetParam().screen == Screen::Hard ? "fF" : GetParam().screen == Screen::Soft ? "o" : "");
    // Hides the notices this kind of screen has no field for. They would otherwise stay active and
    // add their letter to every later step: Hard would read \"fFo\"-like mixtures instead of
    // \"o\".
    for (engine::GameObject* o : {rig.p.failed, rig.p.opponentFailed, rig.p.opponent}) {
        if (GetParam().screen == Screen::Hard && o != rig.p.opponent) o->SetActive(false);
        if (GetParam().screen == Screen::Soft && o == rig.p.opponent) o->SetActive(false);
    }
    engine::RoomPlayer other;
    other.actorNumber = 2;
    std::vector<std::string> shown;
    rig.m->OnPlayerLeftRoom(other);
    shown.push_back(rig.Shown());
    rig.m->OnPlayerEnteredRoom(other);
    shown.push_back(rig.Shown());
    rig.m->OnDisconnected(engine::DisconnectCause::ConnectionLost);
    shown.push_back(rig.Shown());
    rig.m->OnJoinRoomFailed(9, "invalid token");
    shown.push_back(rig.Shown());
    rig.m->OnPlayerLeftRoom(other);
    shown.push_back(rig.Shown());
    // 660 ticks are 11 s, past the opponent's 10 s. No tick ran during their first absence, so
    // their budget is still whole when they leave again.
    for (int i = 0; i < 11 * 60; ++i) rig.m->Tick(1.0f / 60.0f);
    shown.push_back(rig.Shown());
    EXPECT_EQ(shown, GetParam().shown);
}

// The rows differ where the screens do. When the opponent comes back, Full goes from \"o\" to
// nothing while Hard keeps \"o\". After the refused rejoin Full and Soft change \"d\" to \"f\",
// but Hard shows nothing. When the opponent leaves for the second time Soft stays at \"f\", and
// only their giving up turns it to \"F\".
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionScreens,
    ::testing::Values(ScreenCase{"AllFourNotices", Screen::Full, {"o", "", "d", "f", "o", "F"}},
                      ScreenCase{"HardKeepsTheOpponentNoticeAndShowsNoFailure", Screen::Hard, {"o", "o", "d", "", "o", "o"}},
                      ScreenCase{"SoftIgnoresTheOpponentLeaving", Screen::Soft, {"", "", "d", "f", "f", "F"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectionScreenCountdown, ReadsTenAtTheLossAndOneInItsLastSecondInRealTime) {
    ScreenRig rig(Screen::Full);
    rig.t.Frame();
    rig.m->OnDisconnected(engine::DisconnectCause::ConnectionLost);
    rig.t.Frame();
    EXPECT_EQ(rig.localTimer->text, "10");
    // Paused: the countdown goes on.
    rig.t.engine().clock().timeScale = 0;
    // 570 frames are 9.5 s, leaving a little under half a second. The label must still read 1, so
    // the remaining time is rounded up, and a countdown that followed the zero time scale would
    // still read 10.
    rig.t.Frame(60 * 9 + 30);
    EXPECT_EQ(rig.localTimer->text, "1");
    engine::RoomPlayer other;
    rig.m->OnPlayerLeftRoom(other);
    rig.t.Frame();
    // The opponent's label starts from 10 although the local budget is nearly spent, as the two do
    // not share time.
    EXPECT_EQ(rig.opponentTimer->text, "10");
}

}  // namespace

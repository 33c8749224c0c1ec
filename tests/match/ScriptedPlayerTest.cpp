// A match played through the swipe as a player who follows the hints would: each shot's power is
// read off the course (how far and how high the green is, the club's launch angle), then missed
// by up to 5% either way, and swiped with real time-stamped pointer events.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "course/GolfBall.h"
#include "course/Green.h"
#include "course/GreenSelector.h"
#include "course/Pin.h"
#include "course/TeeOffArea.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "golfers/AimerInput.h"
#include "golfers/GolfClub.h"
#include "golfers/PlayerController.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/GameUI.h"
#include "match/RoundManager.h"
#include "support/TestEngine.h"

using namespace swingshot;
using PState = PlayerController::State;

namespace {

/// The wind-up that lands the ball `backoff` metres short of the pin (it rolls on from there),
/// from the launch speed a club with `pitch` needs over the level distance and the climb.
float PowerForPin(const PlayerController& golfer, const engine::Vec3& from, const engine::Vec3& pin, float backoff) {
    const GolfClubAttributes club = golfer.golfClub->golfClubAttributes;
    const engine::Vec3 flat(pin.x - from.x, 0, pin.z - from.z);
    const float d = std::max(1.0f, glm::length(flat) - backoff);
    const float h = pin.y - from.y;
    const float theta = club.pitch * engine::kDeg2Rad;
    const float g = -engine::Physics::gravity().y;
    const float denominator = 2 * std::cos(theta) * std::cos(theta) * (d * std::tan(theta) - h);
    if (denominator <= 0) return 1.0f;
    return std::sqrt(g * d * d / denominator) / club.power;
}

TEST(ScriptedPlayer, ShotsWithAPlayersErrorScoreInMostRounds) {
    testing_support::TestEngine t(11);
    engine::Input::State() = engine::InputState();
    RegisterMatchScenes(t.engine());
    t.engine().scenes().LoadScene(kGameSceneName);
    t.Frame();
    GameManager& session = *GameManager::Instance;
    RoundManager& round = *session.roundManager;
    PlayerController& me = *session.mainPlayer;
    AimerInput& input = *session.aimerInput;
    std::map<int, int> pointsByRound;
    std::set<int> roundsShot;
    me.golfBall->OnShotScored.Subscribe([&](const ShotScore& s) { pointsByRound[round.roundNumber] += s.points; });
    session.gameUI->Play();

    double clock = 0;
    engine::InputState& in = engine::Input::State();
    auto frame = [&] {
        clock += 1.0 / 60;
        t.engine().Step(1.0f / 60);
        in.BeginFrame(clock);
    };
    engine::Random errors(7);
    for (int f = 0; f < 60 * 60 * 12 && round.state != RoundManager::State::GameOver; ++f) {
        if (me.state == PState::Eliminated) break;
        if (me.state != PState::Idling || round.state != RoundManager::State::Shooting || !input.inputEnabled) {
            frame();
            continue;
        }
        const TeeOffArea* area = me.GetCurrentTeeOffArea();
        ASSERT_NE(area, nullptr);
        ASSERT_NE(area->greenSelector->green, nullptr);
        const engine::Vec3 pin = area->greenSelector->green->pin->transform().position();
        const float power = PowerForPin(me, me.golfBall->transform().position(), pin, 4.0f);
        const float missed = std::clamp(power * (1 + errors.Range(-0.05f, 0.05f)), 0.05f, 1.0f);
        roundsShot.insert(round.roundNumber);
        // Press, hold for the wind-up, flick 300 px up in 0.1 s, let go.
        in.SetEventTime(clock);
        in.MouseButton(true, 270, 640);
        const double hold = missed / input.windUpPerSecond;
        const double flickAt = clock + hold;
        while (clock < flickAt) frame();
        for (int i = 1; i <= 6; ++i) {
            in.SetEventTime(flickAt + 0.1 * i / 6);
            in.MouseMove(270, 640 - 50.0f * i);
        }
        in.SetEventTime(flickAt + 0.12);
        in.MouseButton(false, 270, 340);
        frame();
        frame();
        EXPECT_NE(me.state, PState::Aiming) << "the swipe was read";
    }
    int scored = 0;
    for (int r : roundsShot) scored += pointsByRound[r] > 0 ? 1 : 0;
    RecordProperty("roundsShot", static_cast<int>(roundsShot.size()));
    RecordProperty("roundsScored", scored);
    ASSERT_GE(roundsShot.size(), 1u);
    EXPECT_GT(2 * scored, static_cast<int>(roundsShot.size())) << scored << " of " << roundsShot.size() << " rounds scored";
}

}  // namespace

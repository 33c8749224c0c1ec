/*
 * Builds a complete match in code for tests: a course template, wired golfers, a round flow and,
 * if wanted, a session. MiniCourse returns a template that the map manager can instantiate, and
 * MiniMatch::Build creates the remaining objects inside one activation batch, so that they wake
 * with their references in place. The test engine owns the scene, while MiniMatch keeps plain
 * pointers into it, which are valid only as long as that engine lives. A test normally calls
 * StartShooting, changes points or drives a golfer, then steps the clock with RunUntil.
 */
#pragma once
#include <string>
#include <vector>

#include "course/GolfBall.h"
#include "course/GolfBallPhysics.h"
#include "course/Green.h"
#include "course/GreenArea.h"
#include "course/GreenSelector.h"
#include "course/Map.h"
#include "course/MapManager.h"
#include "course/Pin.h"
#include "course/TeeOff.h"
#include "course/TeeOffArea.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Layers.h"
#include "golfers/GolfClub.h"
#include "golfers/PlayerController.h"
#include "match/Countdown.h"
#include "match/GameManager.h"
#include "match/RoundManager.h"
#include "progression/PlayerProfile.h"
#include "support/TestEngine.h"

namespace match_test {

using engine::Vec3;
using namespace swingshot;

/// A small, flat course: ground with its top at y = 1, one green slot 20 m ahead (+z) whose
/// green has a single 20-point ring of radius 3, and `areas` tee-off areas of `pads` pads.
inline engine::ObjectTemplate MiniCourse(int areas, int pads) {
    // The lambda is a recipe, not a green: it builds a new object tree on each run, so pointers
    // such as g.pin refer to that copy alone.
    engine::ObjectTemplate green("MiniGreen", [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject("Green");
        Green& g = root.AddComponent<Green>();
        engine::GameObject& pinObject = scene.CreateObject("Pin", root.transform());
        g.pin = &pinObject.AddComponent<Pin>();
        g.pin->holeInHolePoints = 100;
        engine::GameObject& ring = scene.CreateObject("Ring", root.transform());
        ring.tag = "GreenArea";
        ring.layer = engine::Layers::kIgnoreRaycast;
        auto& sphere = ring.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(3.0f);
        sphere.SetTrigger(true);
        GreenArea& area = ring.AddComponent<GreenArea>();
        area.ring = &ring.transform();
        area.points = 20;
        area.priority = 1;
        // The list holds a plain pointer, since the component belongs to its scene object.
        g.greenAreas.push_back(&area);
        return root;
    });
    // The factory can run after MiniCourse has returned, so it captures `green`, `areas` and
    // `pads` by value. Capturing them by reference would leave them dangling.
    return engine::ObjectTemplate("MiniCourse", [=](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject("Course");
        Map& map = root.AddComponent<Map>();
        engine::GameObject& ground = scene.CreateObject("Ground", root.transform());
        // The box is 1 high and centred at y = 0.5, which puts its top at 0.5 + 0.5 = 1. Changing
        // the height or the centre means moving the slot and the pads too, because their heights
        // are fixed numbers.
        ground.transform().SetLocalPosition(Vec3(0, 0.5f, 10));
        ground.AddComponent<engine::BoxCollider>().SetSize(Vec3(200, 1, 200));
        engine::GameObject& slot = scene.CreateObject("Slot", root.transform());
        slot.transform().SetLocalPosition(Vec3(0, 1, 20));
        GreenSelector& selector = slot.AddComponent<GreenSelector>();
        selector.greenTemplates.push_back(green);
        map.greenSelectors.push_back(&selector);
        for (int a = 0; a < areas; ++a) {
            engine::GameObject& areaObject = scene.CreateObject("Area" + std::to_string(a), root.transform());
            TeeOffArea& area = areaObject.AddComponent<TeeOffArea>();
            area.greenSelector = &selector;
            for (int p = 0; p < pads; ++p) {
                engine::GameObject& pad =
                    scene.CreateObject("Pad" + std::to_string(p), areaObject.transform());
                // Pads are 4 m apart and areas 20 m apart: four pads in area 0 stand at x = -10,
                // -6, -2 and 2, and area 1 starts at 10. A sixth pad in area 0 would land on that
                // same x = 10, so keep to five pads an area. At y = 1.2 a pad 0.4 thick rests
                // exactly on the ground.
                pad.transform().SetPosition(Vec3(-10.0f + 4.0f * p + 20.0f * a, 1.2f, 0));
                pad.AddComponent<engine::BoxCollider>().SetSize(Vec3(2, 0.4f, 2));
                TeeOff& teeOff = pad.AddComponent<TeeOff>();
                engine::GameObject& tee = scene.CreateObject("Tee", pad.transform());
                // The tee is 0.4 above the pad's centre and the pad's top is 0.2 above it. A ball
                // of radius 0.2 centred on the tee therefore just touches the pad.
                tee.transform().SetLocalPosition(Vec3(0, 0.4f, 0));
                engine::GameObject& stand = scene.CreateObject("Stand", pad.transform());
                // The stand lies level with the pad's top and 0.9 to the side, just inside the
                // pad's half width of 1.
                stand.transform().SetLocalPosition(Vec3(-0.9f, 0.2f, 0));
                teeOff.teePos = &tee.transform();
                teeOff.playerPos = &stand.transform();
                area.teeOffs.push_back(&teeOff);
            }
            map.teeOffAreas.push_back(&area);
        }
        return root;
    });
}

/// A ball: mass 1, radius 0.2, on the "Ball" layer.
inline GolfBall& MakeBall(engine::Scene& scene, const std::string& name, const Vec3& at) {
    engine::GameObject& b = scene.CreateObject(name);
    // The layer is set before the collider is added, so the collider is on the ball layer from the
    // start.
    b.layer = engine::Layers::kBall;
    b.transform().SetPosition(at);
    // Some drag, so that a ball rolling on the plain ground comes to rest.
    b.AddComponent<engine::Rigidbody>().drag = 1.0f;
    b.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    GolfBall& ball = b.AddComponent<GolfBall>();
    b.AddComponent<GolfBallPhysics>();
    return ball;
}

// With the defaults three golfers play a single round that is cut to one, so the match is over
// after one elimination phase.
struct MiniMatchOptions {
    int golfers = 3;
    // How many golfers may stay after each round, indexed by the zero-based round number.
    std::vector<int> cutoffs{1};
    int areas = 2;
    int pads = 4;
    // When false, `session` stays null and StartShooting can't be used; start the round through
    // `round` instead.
    bool session = true;
    int countdownStart = 2;
    float countdownInterval = 0.5f;
    // Index into `golfers`, which must be between 0 and golfers - 1 because Build uses it to pick
    // the session's main player.
    int localGolfer = 0;
    /// Games the profile has played before this match.
    int gamesPlayed = 0;
    /// Matches the profile has won before this match.
    int wins = 0;
};

/// A whole match on the mini course with golfers that never shoot unless a test makes them:
/// profile, optional session, round flow with a short countdown, course manager, golfers on
/// their own starting pads (high above the ground) with their balls.
struct MiniMatch {
    // Declared first, so it is constructed before the other members and destroyed after them.
    testing_support::TestEngine t;
    PlayerProfile* profile = nullptr;
    GameManager* session = nullptr;
    RoundManager* round = nullptr;
    MapManager* maps = nullptr;
    Countdown* countdown = nullptr;
    std::vector<PlayerController*> golfers;

    explicit MiniMatch(MiniMatchOptions o = {}, uint64_t seed = 7) : t(seed) {
        // This static outlives a single match, so it is reset here to keep one test's map choice
        // from affecting the next.
        MapManager::lastIdx = -1;
        engine::PhysicsWorld::Of(t.scene());
        // Both counts are stored before Build, so they are already in place when the profile
        // component wakes.
        engine::PlayerPrefs::SetInt("gamesPlayed", o.gamesPlayed);
        engine::PlayerPrefs::SetInt("wins", o.wins);
        Build(o);
        // The batch has closed by now, so this frame runs with all objects awake and wired before
        // the test body begins.
        t.Frame();
    }

    void Build(const MiniMatchOptions& o) {
        // Everything wakes once wired, as in a loaded scene.
        engine::Engine::ActivationBatch batch(t.engine());
        profile = &t.Create("Profile").AddComponent<PlayerProfile>();
        engine::GameObject& roundObject = t.Create("Round");
        round = &roundObject.AddComponent<RoundManager>();
        maps = &roundObject.AddComponent<MapManager>();
        // With a single template, the map manager has only one course to choose from.
        maps->mapTemplates.push_back(MiniCourse(o.areas, o.pads));
        round->mapManager = maps;
        round->roundPlayerCutoff = o.cutoffs;
        countdown = &t.Create("Countdown").AddComponent<Countdown>();
        countdown->startCount = o.countdownStart;
        countdown->timeBetweenCount = o.countdownInterval;
        round->countdown = countdown;
        for (int i = 0; i < o.golfers; ++i) {
            engine::GameObject& padObject = t.Create("Start" + std::to_string(i));
            // The starting pads stand at x = -20, -17, -14 and so on, 30 up and 20 behind the
            // course's own pads, so the two sets don't overlap.
            padObject.transform().SetPosition(Vec3(-20.0f + 3.0f * i, 30, -20));
            TeeOff& pad = padObject.AddComponent<TeeOff>();
            pad.moveInY = 20;
            engine::GameObject& tee = t.scene().CreateObject("Tee", padObject.transform());
            tee.transform().SetLocalPosition(Vec3(0, 0.4f, 0));
            engine::GameObject& stand = t.scene().CreateObject("Stand", padObject.transform());
            pad.teePos = &tee.transform();
            pad.playerPos = &stand.transform();
            engine::GameObject& g =
                t.scene().CreateObject("Golfer" + std::to_string(i), padObject.transform());
            PlayerController& p = g.AddComponent<PlayerController>();
            // Exactly one golfer is the main one, provided localGolfer is in range.
            p.isMain = i == o.localGolfer;
            p.teeOff = &pad;
            p.golfClub = &g.AddComponent<GolfClub>();
            p.golfClub->golfClubAttributes.power = 30;
            // The golfer is a child of its pad but the ball is a root object, so moving the pad
            // carries the golfer and the tee along, not the ball.
            p.golfBall = &MakeBall(t.scene(), "Ball" + std::to_string(i), tee.transform().position());
            golfers.push_back(&p);
            round->players.push_back(&p);
        }
        // This comes after the loop because the main player is taken from the filled `golfers`
        // list.
        if (o.session) {
            session = &t.Create("Session").AddComponent<GameManager>();
            session->roundManager = round;
            session->mainPlayer = golfers[static_cast<size_t>(o.localGolfer)];
            session->countdown = countdown;
        }
    }

    /// Presses Play and runs until the round is Shooting and the golfers are idle.
    void StartShooting() {
        // Needs a session, since Play is called through its pointer.
        session->Play();
        RunUntil(RoundManager::State::Shooting, 10);
        // The extra 0.6 s gives the golfers time to reach their pads, and it comes off the
        // shooting time that a test has left.
        t.Seconds(0.6f);
    }
    /// Runs frames until the round reaches `state` (at most `seconds` of game clock).
    bool RunUntil(RoundManager::State state, float seconds = 60) {
        // The limit is measured on the game clock, so time must be running: with a time scale of 0
        // the clock would not reach `end`. The state is tested before each frame, so a round
        // already in `state` returns true without stepping. To wait for the next Shooting phase,
        // wait for Eliminating first.
        const double end = t.engine().clock().time + seconds;
        while (round->state != state && t.engine().clock().time < end) t.Frame();
        return round->state == state;
    }
};

}  // namespace match_test

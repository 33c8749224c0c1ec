// How well our courses can be scored on purpose: for every tee-off pad and every green design a
// slot may hold, a shot at the bot's exact solution, and the same shot with a player's error
// (power ±5%, direction ±3°), each played out in the real match scene's physics. Prints one
// line per course and, with --pairs, one per pair that does not score exactly; a course name
// (part of it) reports only the courses that match.
//   ./build/bench/course_report [--pairs] [course]
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "course/GolfBall.h"
#include "course/Green.h"
#include "course/GreenSelector.h"
#include "course/Map.h"
#include "course/MapManager.h"
#include "course/Pin.h"
#include "course/Rock.h"
#include "course/TeeOff.h"
#include "course/TeeOffArea.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "golfers/BotGolfer.h"
#include "golfers/BotRules.h"
#include "golfers/PlayerController.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/RoundManager.h"

using namespace swingshot;

namespace {

// What one shot did. points stays 0 when no score is announced, and firstContact stays the zero
// vector until the ball first collides, so zero there doubles as "no contact yet".
struct Outcome {
    int points = 0;
    bool water = false;
    bool rock = false;
    engine::Vec3 rest{0};
    engine::Vec3 firstContact{0};
};

// Sums for one course. pairs includes the unreachable ones; exact and rockOnLine come from the
// exact shot of a reachable pair, while withError counts the scoring shots among errorShots.
struct Tally {
    int pairs = 0, unreachable = 0, exact = 0, rockOnLine = 0, withError = 0, errorShots = 0;
};

constexpr float kStep = 1.0f / 60.0f;

/// Plays one shot of `ball` from `tee` and waits for it to rest (at most 20 s of game clock).
Outcome PlayShot(engine::Engine& eng, GolfBall& ball, const engine::Vec3& tee, const engine::Vec3& velocity,
                 const std::vector<engine::Vec3>& rocks) {
    Outcome out;
    // The same ball is reused from shot to shot, so it is reset first; the tee position is set
    // after MoveBackToTeeOff so that it has the last word.
    ball.MoveBackToTeeOff();
    ball.ClearUsedGreenAreas();
    ball.transform().SetPosition(tee);
    eng.Step(kStep);
    // The handler writes to the local out by reference, so it must be unsubscribed before the
    // function returns. If a shot raised several scores, the last would stand.
    engine::SubscriptionId id = ball.OnShotScored.Subscribe([&](const ShotScore& s) { out.points = s.points; });
    ball.Hit(velocity, 0);
    for (int frame = 0; frame < 20 * 60 && !ball.HasStopped(); ++frame) {
        eng.Step(kStep);
        // Sampled after the step, so this is where the ball was at the end of that frame, not the
        // exact touching point.
        if (ball.collided && out.firstContact == engine::Vec3(0)) out.firstContact = ball.transform().position();
        for (const engine::Vec3& r : rocks) {
            // Nearness to the rock's own position, not a collision, sampled once per frame: a ball
            // at 15 units per second moves 0.25 between samples.
            if (glm::length(ball.transform().position() - r) < 1.6f) out.rock = true;
        }
    }
    // A shot cut off by the time limit is stopped before its rest position is read and before the
    // next shot reuses the ball.
    if (!ball.HasStopped()) ball.Stop();
    out.water = ball.hitWater;
    out.rest = ball.GetPosition();
    ball.OnShotScored.Unsubscribe(id);
    return out;
}

// Rotates v about the vertical axis and scales the whole vector, so the launch angle stays the
// same. Turning (0, 10, 10) by 90 degrees at power 1 gives (10, 10, 0): positive degrees swing +z
// toward +x. Without drag, range over level ground grows with the square of the speed, so power
// 1.05 carries about 10% further.
engine::Vec3 Turned(const engine::Vec3& v, float degrees, float power) {
    const float a = degrees * engine::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return power * engine::Vec3(c * v.x + s * v.z, v.y, -s * v.x + c * v.z);
}

// Expects the course to be loaded and settled. The designs of a slot are placed in turn, and the
// last one stays there while later slots are tried.
void ReportCourse(engine::Engine& eng, MapManager& maps, GolfBall& ball, float backoff, bool listPairs) {
    Map& map = *maps.GetCurrMap();
    std::vector<engine::Vec3> rocks;
    for (Rock* r : map.gameObject().GetComponentsInChildren<Rock>()) rocks.push_back(r->transform().position());
    Tally t;
    for (size_t s = 0; s < map.greenSelectors.size(); ++s) {
        GreenSelector& slot = *map.greenSelectors[s];
        for (int design = 0; design < static_cast<int>(slot.greenTemplates.size()); ++design) {
            slot.AddGreen(design);
            eng.Step(kStep);
            eng.Step(kStep);
            const engine::Vec3 pin = slot.green->pin->transform().position();
            for (size_t a = 0; a < map.teeOffAreas.size(); ++a) {
                for (TeeOff* pad : map.teeOffAreas[a]->teeOffs) {
                    const engine::Vec3 golfer = pad->playerPos->position();
                    const engine::Vec3 aim = AimPointShortOfPin(golfer, pin, backoff);
                    const engine::Vec3 perfect = LaunchVelocity45(golfer, aim, engine::Physics::gravity().y);
                    ++t.pairs;
                    // A zero velocity is taken to mean that no launch reaches the aim point; such
                    // a pair is counted but not played.
                    if (perfect == engine::Vec3(0)) {
                        ++t.unreachable;
                        continue;
                    }
                    const Outcome exact = PlayShot(eng, ball, pad->teePos->position(), perfect, rocks);
                    if (exact.points > 0) ++t.exact;
                    if (exact.rock) ++t.rockOnLine;
                    int scored = 0, shots = 0;
                    for (float power : {0.95f, 1.0f, 1.05f}) {
                        for (float turn : {-3.0f, 0.0f, 3.0f}) {
                            // The unaltered shot was already played as exact, which leaves 3 x 3 -
                            // 1 = 8 shots with error.
                            if (power == 1.0f && turn == 0.0f) continue;
                            ++shots;
                            if (PlayShot(eng, ball, pad->teePos->position(), Turned(perfect, turn, power), rocks).points > 0) ++scored;
                        }
                    }
                    t.withError += scored;
                    t.errorShots += shots;
                    if (listPairs && (exact.points == 0 || exact.rock)) {
                        std::printf("  area %zu pad at (%.0f, %.0f) -> slot %zu %s (pin %.0f, %.0f, %.0f): %d points at (%.1f, %.1f, %.1f) first touch (%.1f, %.1f, %.1f)%s%s, %d/%d with error\n", a,
                                    golfer.x, golfer.z, s, slot.green->gameObject().name.c_str(), pin.x, pin.y, pin.z, exact.points,
                                    exact.rest.x, exact.rest.y, exact.rest.z, exact.firstContact.x, exact.firstContact.y, exact.firstContact.z,
                                    exact.water ? " (water)" : "", exact.rock ? " (past a rock)" : "", scored, shots);
                    }
                }
            }
        }
    }
    // With 120 pairs, 20 of them unreachable, and 75 exact scores, the line shows 100 pairs and
    // 75.0%. The divisors are at least 1, so a course with nothing reachable prints 0% instead of
    // dividing by zero.
    const int chosen = t.pairs - t.unreachable;
    std::printf("%-12s pairs %3d (unreachable %d)  exact scores %5.1f%%  with error %5.1f%%  rock on the line %d\n",
                map.gameObject().name.c_str(), chosen, t.unreachable, 100.0 * t.exact / std::max(1, chosen),
                100.0 * t.withError / std::max(1, t.errorShots), t.rockOnLine);
}

}  // namespace

int main(int argc, char** argv) {
    bool listPairs = false;
    // Empty means every course; if several names are given the last one wins, and matching is
    // case-sensitive.
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pairs") == 0) listPairs = true;
        else only = argv[i];
    }
    engine::Engine eng(engine::EngineConfig{1, {}});
    GameSceneOptions options;
    options.localGolferIsBot = true;
    RegisterMatchScenes(eng, options);
    eng.scenes().LoadScene(kGameSceneName);
    eng.Step(kStep);
    GameManager* session = GameManager::Instance;
    if (!session || !session->roundManager || !session->roundManager->mapManager) {
        std::fprintf(stderr, "course_report: the game scene has no course manager\n");
        return 1;
    }
    MapManager& maps = *session->roundManager->mapManager;
    PlayerController& golfer = *session->roundManager->players.at(1);
    GolfBall& ball = *golfer.golfBall;
    const BotGolfer* bot = golfer.GetComponent<BotGolfer>();
    const float backoff = bot ? bot->tuning.aim.pinBackoff : 0.0f;
    for (int course = 0; course < static_cast<int>(maps.mapTemplates.size()); ++course) {
        if (!only.empty() && maps.mapTemplates[course].name().find(only) == std::string::npos) continue;
        // LoadMap takes no argument, so the index has to be set before it. The 150 frames then
        // give the new course 2.5 s of game clock before its slots and pads are read.
        maps.mapIndex = course;
        maps.LoadMap();
        for (int i = 0; i < 150; ++i) eng.Step(kStep);
        ReportCourse(eng, maps, ball, backoff, listPairs);
    }
    return 0;
}

/*
 * Plays three shots from each tee-off area of the default match content's courses, in the real
 * game scene, and checks how often each kind of shot ends as intended. The scene is loaded once;
 * UseCourse swaps the map in it, and Shoot then places the golfer, launches the ball and reports
 * the result. The limits are shares of the total, so a few areas may miss them, and the table
 * printed on failure shows which.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include "course/GolfBall.h"
#include "course/Green.h"
#include "course/GreenSelector.h"
#include "course/Map.h"
#include "course/MapManager.h"
#include "course/Pin.h"
#include "course/TeeOff.h"
#include "course/TeeOffArea.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "golfers/BotGolfer.h"
#include "golfers/PlayerController.h"
#include "kit/MatchContent.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/RoundManager.h"

using namespace swingshot;

namespace {

struct Outcome {
    int points = 0;
    bool water = false;
    float along = 0, across = 0;  // where the ball ended, from the pin, along and across the shot
};

/// Every tee-off area of every shipped course: the golfer's launch at its own green's pin,
/// struck exactly as the bot computes it, then scaled.
struct TuningRun {
    engine::Engine eng{engine::EngineConfig{5, {}}};
    PlayerController* golfer = nullptr;
    MapManager* maps = nullptr;

    TuningRun() {
        // This is static and outlives a scene, so it is reset before loading to keep an earlier
        // test's value out of this run.
        MapManager::lastIdx = -1;
        RegisterMatchScenes(eng);
        eng.scenes().LoadScene(kGameSceneName);
        eng.RunFrames(2);
        golfer = GameManager::Instance->mainPlayer;
        maps = GameManager::Instance->roundManager->mapManager;
    }
    void UseCourse(int index) {
        // Reloading is skipped when the map is already the current one, so the loop can ask for
        // each course without checking first.
        if (maps->mapIndex == index) return;
        maps->mapIndex = index;
        // Off the old course's pads before it goes.
        if (golfer->currentTeeOffArea) golfer->currentTeeOffArea->RemovePlayer(golfer->transform());
        golfer->currentTeeOffArea = nullptr;
        // The golfer is parented to the starting tee-off before LoadMap, so it does not hang under
        // a pad of the outgoing map.
        golfer->transform().SetParent(&golfer->startingTeeOff->transform(), true);
        maps->LoadMap();
        eng.RunFrames(150);
    }
    Outcome Shoot(TeeOffArea& area, float scale) {
        if (golfer->currentTeeOffArea) golfer->currentTeeOffArea->RemovePlayer(golfer->transform());
        golfer->currentTeeOffArea = &area;
        GolfBall& ball = *golfer->golfBall;
        ball.MoveBackToTeeOff();
        area.AddPlayer(golfer->transform(), golfer->golfBall);
        Green& green = *area.greenSelector->green;
        const engine::Vec3 toGreen = green.transform().position() - golfer->transform().position();
        golfer->transform().SetForward(engine::Vec3(toGreen.x, 0, toGreen.z));
        const engine::Vec3 pin = green.pin->transform().position();
        const engine::Vec3 n = engine::SafeNormalize(pin - golfer->transform().position());
        // The aim point lies up to 4 units short of the pin. The direction is normalized before
        // its height is dropped, so for a direction of (0, -0.6, 0.8) the offset is 3.2. Scaling
        // the finished velocity changes the speed but not the direction.
        golfer->SetShotVelocity(golfer->bot().SetShotPoint(pin - 4.0f * engine::Vec3(n.x, 0, n.z)) * scale);
        // Points add up over the whole run, so a shot's own score is the difference.
        const int before = golfer->points;
        ball.Hit(golfer->shotVelocity, 0);
        eng.RunUntil([&] { return ball.HasStopped(); }, 60 * 20);
        eng.RunFrames(10);
        const engine::Vec3 f = golfer->transform().forward();
        const engine::Vec3 d = ball.GetPosition() - pin;
        // Both distances are dot products on the ground plane. With forward (0, 0, 1) and an
        // offset of (2, 0, -3), the ball is -3 along, which is short of the pin, and 2 across.
        return {golfer->points - before, ball.hitWater, d.x * f.x + d.z * f.z, d.x * f.z - d.z * f.x};
    }
};

TEST(CourseTuning, WellAimedShotsScoreWildOnesMissAndBoldOnesFindTheWater) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    TuningRun run;
    int shots = 0, aimedScored = 0, wildMissed = 0, boldInWater = 0;
    std::string table;
    for (int course = 0; course < static_cast<int>(MatchContent::Default().courses.size()); ++course) {
        run.UseCourse(course);
        Map& map = *run.maps->GetCurrMap();
        for (TeeOffArea* area : map.teeOffAreas) {
            ++shots;
            const Outcome aimed = run.Shoot(*area, 1.0f);
            const Outcome wild = run.Shoot(*area, 0.6f);
            const Outcome bold = run.Shoot(*area, 1.35f);
            aimedScored += aimed.points > 0;
            wildMissed += wild.points == 0;
            boldInWater += bold.water;
            char line[200];
            std::snprintf(line, sizeof line,
                          "course %d %s: aimed %d%s (%.1f m along, %.1f across) wild %d%s bold %d%s\n",
                          course, area->gameObject().name.c_str(), aimed.points, aimed.water ? " water" : "",
                          aimed.along, aimed.across, wild.points, wild.water ? " water" : "", bold.points,
                          bold.water ? " water" : "");
            table += line;
        }
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    // Integer division rounds the limit down: 9 shots would need 72 / 10 = 7 scored.
    EXPECT_GE(aimedScored, shots * 8 / 10) << table;
    EXPECT_GE(wildMissed, shots * 8 / 10) << table;
    EXPECT_GE(boldInWater, shots * 7 / 10) << table;
}

}  // namespace

/*
 * Runs a match without a player at the controls and turns the round manager's records into JSON
 * lines. PlayHeadlessMatch loads the game scene with one engine step, presses Play on the session
 * and steps the engine until the round state is GameOver. Only then does it read the rankings,
 * eliminations and places. RunHeadlessMatch wraps this with its own engine, registers the scenes
 * first, because the load depends on that, and prints the collected lines.
 */
#include "match/HeadlessMatch.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "course/Map.h"
#include "course/MapManager.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"
#include "golfers/PlayerController.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/RoundManager.h"

namespace swingshot {

namespace {

// Searches the round's roster for the pointer. A golfer outside it gives -1, which is also what
// the summary carries as winnerGolfer when there is no winner.
int GolferIndex(const RoundManager& round, const PlayerController* p) {
    for (size_t i = 0; i < round.players.size(); ++i) {
        if (round.players[i] == p) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

HeadlessMatchResult PlayHeadlessMatch(engine::Engine& eng, uint64_t maxFrames,
                                      const std::function<void()>& onFrame) {
    if (!eng.scenes().IsRegistered(kGameSceneName))
        throw std::logic_error("PlayHeadlessMatch: no \"GameScene\" registered");
    eng.scenes().LoadScene(kGameSceneName);
    // Taken before the loading step, so frames and gameSeconds include it. The physics baseline
    // can only be read once the scene's world exists, so physicsSteps leaves that first frame out.
    const uint64_t startFrame = eng.clock().frameCount;
    const double startTime = eng.clock().time;
    std::string loadError;
    // The handler writes into a local variable, so it is subscribed just around the loading step
    // and the error is thrown afterwards.
    const engine::SubscriptionId failed = eng.scenes().sceneLoadFailed.Subscribe(
        [&loadError](const std::string&, const std::string& error) { loadError = error; });
    // One frame loads the scene and runs every Start before Play is pressed.
    eng.Step(1.0f / static_cast<float>(eng.clock().targetFrameRate));
    eng.scenes().sceneLoadFailed.Unsubscribe(failed);
    if (!loadError.empty()) throw std::runtime_error("the game scene could not be loaded: " + loadError);
    GameManager* session = GameManager::Instance;
    if (!session || !session->roundManager) throw std::runtime_error("the game scene has no match session");
    RoundManager& round = *session->roundManager;
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find(session->gameObject().scene());
    const uint64_t startSteps = world ? world->stepCount() : 0;
    session->Play();
    const uint64_t ran = eng.RunUntil(
        [&] {
            // Runs before the state test, so the callback also sees the match in its GameOver
            // state.
            if (onFrame) onFrame();
            return round.state == RoundManager::State::GameOver;
        },
        maxFrames);
    // Tests the state and not the frame count, so a match that ends on the last allowed frame
    // still counts as finished.
    if (round.state != RoundManager::State::GameOver) {
        throw std::runtime_error("the match did not end within " + std::to_string(ran) + " frames");
    }

    HeadlessMatchResult result;
    result.frames = eng.clock().frameCount - startFrame;
    result.gameSeconds = eng.clock().time - startTime;
    result.physicsSteps = world ? world->stepCount() - startSteps : 0;
    using Json = nlohmann::ordered_json;
    for (const auto& ranking : round.rankings()) {
        // ordered_json keeps insertion order, so the order of these assignments is the key order
        // in the output.
        Json line;
        line["type"] = "round";
        line["round"] = ranking.round + 1;
        Json list = Json::array();
        for (const auto& [player, points] : ranking.standings) {
            list.push_back({{"golfer", GolferIndex(round, player)},
                            {"name", player->DisplayName()},
                            {"points", points}});
        }
        line["ranking"] = list;
        result.lines.push_back(line.dump());
        for (const auto& e : round.eliminations()) {
            // Both sides hold 0-based rounds; 1 is added only for printing. Eliminations stored
            // with round 0 therefore follow the line that reads "round":1.
            if (e.round != ranking.round) continue;
            Json out;
            out["type"] = "elimination";
            out["round"] = e.round + 1;
            out["golfer"] = GolferIndex(round, e.player);
            out["name"] = e.player->DisplayName();
            out["place"] = e.place;
            result.lines.push_back(out.dump());
        }
    }
    PlayerController* winner = round.GetWinner();
    Json summary;
    summary["type"] = "summary";
    summary["winner"] = winner ? winner->DisplayName() : "";
    summary["winnerGolfer"] = GolferIndex(round, winner);
    Json places = Json::array();
    // Roster order, not finishing order. The winner is written as place 1 whatever its own place
    // field holds.
    for (PlayerController* p : round.players) {
        places.push_back({{"golfer", GolferIndex(round, p)},
                          {"name", p->DisplayName()},
                          {"place", p == winner ? 1 : p->place}});
    }
    summary["places"] = places;
    summary["gameSeconds"] = result.gameSeconds;
    summary["frames"] = result.frames;
    summary["physicsSteps"] = result.physicsSteps;
    const MapManager* maps = round.mapManager;
    summary["course"] = maps && maps->currentMap ? maps->currentMap->sourceTemplate.name() : "";
    result.lines.push_back(summary.dump());
    return result;
}

// Nothing is printed until the match has finished. An exception from PlayHeadlessMatch passes
// through to the caller, so 0 is returned only for a completed match.
int RunHeadlessMatch(uint64_t seed, const std::string& dataDir, std::ostream& out) {
    engine::Engine eng(engine::EngineConfig{seed, dataDir, true});
    GameSceneOptions options;
    options.localGolferIsBot = true;
    RegisterMatchScenes(eng, options);
    const HeadlessMatchResult result = PlayHeadlessMatch(eng);
    for (const auto& line : result.lines) out << line << "\n";
    out.flush();
    // A store another program holds for a while still gets the match's result.
    eng.prefs().FlushBeforeExit(kExitWaitSeconds);
    return 0;
}

}  // namespace swingshot

/*
 * Runs one match from scene load to its result. Awake registers the session and shuffles the pads,
 * Start prepares clock and analytics, and Play names the golfers and sends the pads in. From then
 * on the golfers report through the LocalGolfer callbacks, which pass the news to the HUD, the
 * leaderboard and the balls. The result comes from the last golfer standing, the local golfer's
 * elimination or an opponent who stays away. Those paths all check decided() first, because Win
 * and Lose do not check it themselves.
 */
#include "match/GameManager.h"

#include <stdexcept>
#include <string>

#include "course/EffectsManager.h"
#include "course/GolfBall.h"
#include "course/MapManager.h"
#include "course/TeeOff.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/Analytics.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Clock.h"
#include "engine/ui/TextLabel.h"
#include "golfers/HumanoidAnimationControl.h"
#include "golfers/PlayerController.h"
#include "kit/GameInfo.h"
#include "kit/HapticManager.h"
#include "kit/NameGenerator.h"
#include "kit/SceneFlow.h"
#include "match/ControlsHelper.h"
#include "match/DistinctNames.h"
#include "match/GameScene.h"
#include "match/GameUI.h"
#include "match/GolfCameraController.h"
#include "match/InGameLeaderboard.h"
#include "match/RoundManager.h"
#include "match/ShotsUI.h"
#include "online/LobbycraftManager.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

GameManager* GameManager::Instance = nullptr;

void GameManager::Awake() {
    Instance = this;
    GolferHost::current = this;
    if (!roundManager || !mainPlayer) return;  // Start reports it.
    const auto& golfers = roundManager->players;
    // An empty list has no index to draw, so this return must come before the random pick.
    if (golfers.empty()) return;
    PlayerController* other = golfers[engine::Random::RangeI(0, static_cast<int>(golfers.size()))];
    // The draw can land on the local golfer itself; then the pads stay as they were built.
    if (other != mainPlayer && other->teeOff && mainPlayer->teeOff)
        SwapTeeOffs(*mainPlayer->teeOff, *other->teeOff);
}

void GameManager::OnDestroy() {
    // Each pointer is cleared only if it still names this session, so a session that registered
    // later is not wiped out by the destruction of an earlier one.
    if (Instance == this) Instance = nullptr;
    if (GolferHost::current == this) GolferHost::current = nullptr;
}

// Answers PreGame when no round manager is set, so golfers can ask without a check of their own.
RoundState GameManager::RoundStateNow() const {
    return roundManager ? roundManager->state : RoundState::PreGame;
}

Map* GameManager::CurrentMap() const {
    return roundManager && roundManager->mapManager ? roundManager->mapManager->GetCurrMap() : nullptr;
}

int GameManager::RemainingPlayersCount() const {
    return roundManager ? roundManager->GetRemainingPlayersCount() : 0;
}

int GameManager::PlayerWins() const {
    return PlayerProfile::Instance ? PlayerProfile::Instance->wins() : 0;
}

void GameManager::CycleTrackedGolfer() {
    if (roundManager) roundManager->CycleTrackingPlayer();
}

void GameManager::LocalGolferIdle(PlayerController&) {
    if (InGameLeaderboard::Instance) InGameLeaderboard::Instance->MakeBig();
}

// The leaderboard shrinks to make room for the aim; the idle, meter and shot-away callbacks
// enlarge it again.
void GameManager::LocalGolferAiming(PlayerController&) {
    if (InGameLeaderboard::Instance) InGameLeaderboard::Instance->MakeSmall();
    if (controlsHelper) controlsHelper->Hide();
}

void GameManager::LocalGolferMeter(PlayerController& golfer) {
    // Meter changes every golfer's ball, so a report from any golfer but the local one must stop
    // here.
    if (&golfer != mainPlayer) return;
    Meter();
    if (InGameLeaderboard::Instance) InGameLeaderboard::Instance->MakeBig();
}

void GameManager::LocalGolferStruck(PlayerController&, GolfBall& ball) {
    HitBall(&ball);
}

void GameManager::LocalGolferShotAway(PlayerController&) {
    if (InGameLeaderboard::Instance) InGameLeaderboard::Instance->MakeBig();
}

void GameManager::LocalGolferStoppedAiming(PlayerController&) {
    if (gameUI) gameUI->HideTakeShotButton();
}

void GameManager::LocalGolferNewRound(PlayerController&, int shotsLeft) {
    if (shotsUI) shotsUI->SetShotsLeft(shotsLeft);
}

void GameManager::LocalGolferEliminated(PlayerController& golfer) {
    // A player who has already won (the other player left) keeps that result.
    if (&golfer == mainPlayer && !decided()) Lose();
}

// The pose of `a` is copied out first because the next call overwrites it. The start position and
// move-in height travel with the pose, so each pad's stored values keep matching the place it now
// stands in.
void GameManager::SwapTeeOffs(TeeOff& a, TeeOff& b) {
    const engine::Vec3 pa = a.transform().position();
    const engine::Quat ra = a.transform().rotation();
    a.transform().SetPositionAndRotation(b.transform().position(), b.transform().rotation());
    b.transform().SetPositionAndRotation(pa, ra);
    std::swap(a.startPos, b.startPos);
    std::swap(a.moveInY, b.moveInY);
}

void GameManager::Start() {
    // Awake returns quietly on the same missing references; the throw here lets later code such as
    // Play and HitBall use both pointers without checks.
    if (!roundManager || !mainPlayer)
        throw std::logic_error("GameManager needs its round manager and local golfer");
    engine::Time::SetTimeScale(1.0f);
    if (controlsHelper) controlsHelper->Hide();
    // Without a profile this is false, so no first-game events are sent.
    firstGame = PlayerProfile::Instance && PlayerProfile::Instance->gamesPlayed() == 0;
    engine::Analytics::Get().GameStarted();
    GameInfo::BeginMatch();
    if (firstGame) engine::Analytics::Get().DesignEvent("FirstGame:Start");
}

void GameManager::Play() {
    // From here on what moves is play, not ambient motion: the screen does not rest.
    engine::Engine::Current().ambientRest().SetInPlay(true);
    // The camera is optional, while mainPlayer just below is used unchecked because Start has
    // already insisted on it.
    if (golfCamera) golfCamera->LookAtPlayersMovingIn();
    if (mainPlayer->nameText && PlayerProfile::Instance) mainPlayer->nameText->text = PlayerProfile::Instance->nickname();
    if (opponentPlayer && opponentPlayer->nameText && !opponentNickname.empty()) {
        opponentPlayer->nameText->text = opponentNickname;
    }
    // Must follow the two label writes above: it reads the names back from the labels, so a
    // nickname written later would escape the duplicate check.
    GiveDistinctNames();
    roundManager->MoveInTeeOffs();
    // The pill shows only when there is wind to tell of.
    if (gameUI && glm::length(windForce) > 0) gameUI->ShowWind();
}

void GameManager::GoToGameOver() {
    SceneFlow::DefaultTransition(LobbycraftManager::GameOverScene());
}

void GameManager::Continue() {
    if (playedInRoom) {
        GoToGameOver();
        return;
    }
    // Playing alone, the scene is loaded afresh, and the new session starts with both result
    // counters at zero.
    engine::Engine::Current().scenes().LoadScene(kGameSceneName);
}

void GameManager::OpponentReconnectFailed() {
    // Outside a room the event means nothing here, and a player whose result is already in keeps
    // it.
    if (!playedInRoom || decided()) return;
    engine::Log::Info("match: the other player did not come back; the player wins");
    Win();
}

// Points are written before the winner is looked up, so they are on the roster even when the
// winner has no entry. A golfer without a roster entry is skipped.
void GameManager::ReportRoomResult(bool localWon) const {
    if (!playedInRoom) return;
    // Each device counts both golfers' points (the other player's ball reports its scores), so
    // the two game-over screens agree.
    if (const auto local = GameInfo::GetLocalPlayerInfo(); local && mainPlayer) {
        GameInfo::UpdatePlayerScore(local->playerID, static_cast<float>(mainPlayer->points));
    }
    if (const auto opponent = GameInfo::GetOpponentPlayerInfo(0); opponent && opponentPlayer) {
        GameInfo::UpdatePlayerScore(opponent->playerID, static_cast<float>(opponentPlayer->points));
    }
    const auto winner = localWon ? GameInfo::GetLocalPlayerInfo() : GameInfo::GetOpponentPlayerInfo(0);
    if (!winner) {
        engine::Log::Warning("match: the roster has no entry for the winner; the result shows no winner");
        return;
    }
    GameInfo::ReportWinner(winner->playerID);
}

void GameManager::GiveDistinctNames() {
    // The two lists run in parallel: golfers without a label are in neither, so index i means the
    // same golfer in both, though not in `players`.
    std::vector<PlayerController*> named;
    std::vector<std::string> names;
    for (PlayerController* p : roundManager->players) {
        if (!p->nameText) continue;
        named.push_back(p);
        names.push_back(p->nameText->text);
    }
    names = DistinctNames(std::move(names), [] { return NameGenerator::GetRandomName(); });
    for (size_t i = 0; i < named.size(); ++i) named[i]->nameText->text = names[i];
}

void GameManager::StartedAiming() {
    if (controlsHelper) controlsHelper->Hide();
}

void GameManager::ShowControlsHelper() {
    if (controlsHelper && !touching) controlsHelper->Show();
}

// Counterpart of Meter: what that switched off on every ball at the power meter is switched on
// again once the shot is struck.
void GameManager::HitBall(GolfBall*) {
    for (PlayerController* p : roundManager->players) {
        if (p->golfBall) p->golfBall->EnableInFront();
    }
    HapticManager::Medium();
    if (firstGame) engine::Analytics::Get().DesignEvent("FirstGame:Shoot");
}

void GameManager::Meter() {
    for (PlayerController* p : roundManager->players) {
        if (p->golfBall) p->golfBall->DisableInFront();
    }
}

void GameManager::EndGame() {
    GameOver();
}

// Does nothing while there is no winner. The celebration runs for whoever won, but Win only for
// the local golfer with no result yet.
void GameManager::GameOver() {
    PlayerController* winner = roundManager->GetWinner();
    if (!winner) return;
    engine::Log::Info("match: over, won by " + winner->DisplayName());
    StartRoutine(CelebrateRoutine(winner->transform().position()));
    if (winner == mainPlayer && !decided()) Win();
}

// Repeats every 1.2 s with no exit of its own. The position is taken by value because the routine
// goes on after GameOver has returned.
engine::Routine GameManager::CelebrateRoutine(engine::Vec3 position) {
    for (;;) {
        if (EffectsManager::Instance) {
            EffectsManager::Instance->SpawnConfetti(position, engine::Vec3(0.8f));
            EffectsManager::Instance->SpawnStreamers(position, engine::Vec3(0.4f), engine::Vec3(0, 1, 0));
        }
        co_await engine::WaitSeconds(1.2f);
    }
}

void GameManager::Win() {
    // Counted first, so decided() is already true for anything the calls below may trigger.
    ++winCount_;
    engine::Log::Info("match: the player won");
    ReportRoomResult(true);
    HapticManager::Heavy();
    if (gameUI) {
        gameUI->ShowContinueButton();
        gameUI->ShowWon();
        gameUI->HideWind();
    }
    // The match is over for the player: the swipe hint would only cover the panel.
    if (controlsHelper) controlsHelper->Hide();
    // Read before ReportResult, so the analytics level is the count as it stood before this result
    // was handed over.
    const int gamesPlayed = PlayerProfile::Instance ? PlayerProfile::Instance->gamesPlayed() : 0;
    engine::Analytics::Get().GameFinished(
        {{"completed", "true"}, {"score", "1"}, {"level", std::to_string(gamesPlayed)}});
    if (PlayerProfile::Instance) PlayerProfile::Instance->ReportResult(true, 1);
}

// The golfer's place must be set before this runs: the log, the panel and the score all read it.
void GameManager::Lose() {
    ++loseCount_;
    engine::Log::Info("match: the player is out in place " + std::to_string(mainPlayer->place));
    ReportRoomResult(false);
    if (gameUI) {
        gameUI->ShowContinueButton();
        gameUI->ShowEliminated(mainPlayer->place);
        gameUI->HideWind();
    }
    if (controlsHelper) controlsHelper->Hide();
    roundManager->CycleTrackingPlayer();
    HapticManager::Heavy();
    // A win reports score 1 and a loss its place plus one, so place 3 is sent as 4.
    const int score = mainPlayer->place + 1;
    const int gamesPlayed = PlayerProfile::Instance ? PlayerProfile::Instance->gamesPlayed() : 0;
    engine::Analytics::Get().GameFinished(
        {{"completed", "false"}, {"score", std::to_string(score)}, {"level", std::to_string(gamesPlayed)}});
    if (PlayerProfile::Instance) PlayerProfile::Instance->ReportResult(false, score);
}

void GameManager::ShowFog() {
    // Both fades share fog_, and stopping the running one first keeps two routines from writing
    // the fog distance in turn.
    StopRoutine(fog_);
    fog_ = StartRoutine(FogRoutine(true));
}

void GameManager::HideFog() {
    StopRoutine(fog_);
    fog_ = StartRoutine(FogRoutine(false));
}

engine::Routine GameManager::FogRoutine(bool show) {
    const float start = engine::Time::time();
    for (;;) {
        const float t = engine::Time::time() - start;
        if (t > 1.0f) break;
        // At t = 0.25 showing gives 100 + 500 × 0.75 = 475 and hiding gives 100 + 500 × 0.25 =
        // 225.
        engine::RenderSettings::Of(gameObject().scene()).fogEndDistance =
            show ? 100.0f + 500.0f * (1.0f - t) : 100.0f + 500.0f * t;
        co_await engine::WaitFrame();
    }
}

}  // namespace swingshot

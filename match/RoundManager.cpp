/*
 * Runs a match as a chain of delayed calls and one coroutine. MoveInTeeOffs leads to StartGame,
 * whose countdown ends in FinishShot; EliminatePlayersRoutine then waits for the balls, ranks and
 * cuts the golfers, and goes on to EndGame or NextRound. NextRound passes through two timed steps
 * before NextRoundLoaded starts the countdown again, which closes the loop. The remaining golfers,
 * the round number and the state are shared by all these steps, so each step relies on the
 * previous one having finished its changes. The session, HUD, countdown and camera are checked for
 * null, so scenes without them can run these steps.
 */
#include "match/RoundManager.h"
#include "match/RoundRules.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "course/GolfBall.h"
#include "course/Map.h"
#include "course/MapManager.h"
#include "course/TeeOff.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Analytics.h"
#include "engine/time/Clock.h"
#include "golfers/HumanoidAnimationControl.h"
#include "golfers/PlayerController.h"
#include "kit/HapticManager.h"
#include "match/ControlsHelper.h"
#include "match/Countdown.h"
#include "match/GameManager.h"
#include "match/GameUI.h"
#include "match/GolfCameraController.h"
#include "match/InGameLeaderboard.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

void RoundManager::Start() {
    if (roundPlayerCutoff.empty() || roundPlayerCutoff.back() != 1) {
        throw std::logic_error("RoundManager: the cut-off list must end with 1");
    }
    // With the last entry fixed at 1, this also keeps every cut-off at 1 or more, so a round
    // cannot eliminate everybody. For example {4, 2, 1} passes, while {2, 3, 1} throws at the
    // second entry.
    for (size_t i = 1; i < roundPlayerCutoff.size(); ++i) {
        if (roundPlayerCutoff[i] > roundPlayerCutoff[i - 1]) {
            throw std::logic_error("RoundManager: cut-offs must not grow from one round to the next");
        }
    }
    remainingPlayers = players;
    // Follows the session's main player if there is one, else the first golfer, else nobody.
    trackedPlayer = GameManager::Instance && GameManager::Instance->mainPlayer
                        ? GameManager::Instance->mainPlayer
                    : players.empty() ? nullptr
                                      : players.front();
    if (GameUI* hud = Hud()) hud->SetRemainingText("LINKS BRAWL");
    if (mapManager) mapManager->LoadMap();
}

GameUI* RoundManager::Hud() { return GameManager::Instance ? GameManager::Instance->gameUI : nullptr; }

void RoundManager::UpdateRoundText() {
    if (GameUI* hud = Hud()) hud->ShowRoundText(RoundText());
}

int RoundManager::CutoffForRound(int round) const {
    // The qualifier is needed because the member of the same name hides the free function.
    return swingshot::CutoffForRound(roundPlayerCutoff, round);
}

std::string RoundManager::RoundText() const {
    const int rounds = static_cast<int>(roundPlayerCutoff.size());
    // With three cut-offs, round numbers 0 to 2 give 1/3 to 3/3, and number 3 gives the bare word.
    if (roundNumber == rounds) return "回合";
    return "回合" + std::to_string(roundNumber + 1) + "/" + std::to_string(rounds);
}

void RoundManager::MoveInTeeOffs() {
    state = State::MovingIn;
    if (GameManager::Instance) {
        if (GameUI* hud = Hud()) hud->SetRemainingText("连接对手");
        UpdateRoundText();
        SetWind();
    }
    float largest = 0.0f;
    for (size_t i = 0; i < players.size(); ++i) {
        // The fixed part staggers the pads by slot: the golfer at index 3 starts between 0.6 and
        // 2.1 seconds.
        const float delay = engine::Random::RangeF(0.0f, 1.5f) + 0.2f * static_cast<float>(i);
        if (players[i]->teeOff) players[i]->teeOff->MoveIn(delay);
        largest = std::max(largest, delay);
    }
    // Counts from the latest start, so the last pad still has two seconds to arrive. Without
    // golfers the game starts after two seconds.
    Invoke("StartGame", largest + 2.0f, [this] { StartGame(); });
}

void RoundManager::StartGame() {
    state = State::Shooting;
    if (golfCamera) golfCamera->StopLookingAtPlayers();
    if (GameManager::Instance) {
        if (GameUI* hud = Hud()) hud->SetRemaining(GetRemainingPlayersCount());
        // When the countdown expires, FinishShot ends the shooting; here it is started only inside
        // a session.
        if (countdown) countdown->StartCountdown([this] { FinishShot(); });
        if (InGameLeaderboard::Instance) InGameLeaderboard::Instance->SetupRound();
    }
    PlacePlayersOnTeeOffs();
    Invoke("StartGameDelayed", 0.5f, [this] { StartGameDelayed(); });
}

void RoundManager::PlacePlayersOnTeeOffs() {
    for (PlayerController* p : players) p->MoveToAvailableTeeOff();
}

void RoundManager::StartGameDelayed() {
    if (GameManager::Instance && GameManager::Instance->controlsHelper) GameManager::Instance->controlsHelper->Show();
    for (PlayerController* p : players) p->Idle();
}

// Closes the shooting phase. Golfers still aiming or on the meter are made to end it, and idle
// ones get their ball stopped. A golfer in TakingShot is left alone, and the elimination routine
// waits for that ball. The FinishingShot state lasts only for this call, since EliminatePlayers
// replaces it.
void RoundManager::FinishShot() {
    engine::Log::Info("Finish Shot");
    state = State::FinishingShot;
    for (PlayerController* p : remainingPlayers) {
        if (p->state == PlayerController::State::Aiming || p->state == PlayerController::State::Meter) {
            p->EndAimingAndMeter();
        } else if (p->state == PlayerController::State::Idling) {
            if (p->golfBall) p->golfBall->Stop();
        }
    }
    if (countdown) {
        countdown->StopCountdown();
        countdown->HideText();
    }
    EliminatePlayers();
}

void RoundManager::EliminatePlayers() {
    state = State::Eliminating;
    StartRoutine(EliminatePlayersRoutine());
    const GameManager* session = GameManager::Instance;
    // These are the points at the moment shooting ends, not the ones the ranking reads after the
    // balls have stopped.
    const float value =
        session && session->mainPlayer ? static_cast<float>(session->mainPlayer->points) : 0.0f;
    engine::Analytics::Get().DesignEvent("Round:" + std::to_string(roundNumber), value);
    if (PlayerProfile::Instance && PlayerProfile::Instance->gamesPlayed() == 0) {
        engine::Analytics::Get().DesignEvent("FirstGameRound:" + std::to_string(roundNumber), value);
    }
}

engine::Routine RoundManager::EliminatePlayersRoutine() {
    // The faster clock lasts until all balls have stopped and is then set back to 1.
    engine::Time::SetTimeScale(1.5f);
    co_await engine::WaitSeconds(0.2f);

    // Ends a leftover waiting text from an earlier round, so only one such routine runs at a time.
    StopRoutine(waitingText_);
    waitingText_ = StartRoutine(WaitingTextRoutine());
    for (PlayerController* p : remainingPlayers) p->MoveToStartingTeeOffWhenShotFinished();
    co_await engine::WaitFrame();

    while (!AllBallsStopped()) co_await engine::WaitFrame();
    engine::Time::SetTimeScale(1.0f);
    if (GameManager::Instance) GameManager::Instance->ShowFog();
    co_await engine::WaitSeconds(1.0f);

    // Entry i belongs to remainingPlayers[i], so the positions from RankByPoints index both lists.
    // Points {3, 7, 5} give the order 1, 2, 0. The golfer list must not change before the sorted
    // list is filled.
    std::vector<int> points;
    for (PlayerController* p : remainingPlayers) {
        points.push_back(p->points);
        if (p->golfBall) p->golfBall->HideDistanceText();
    }
    std::vector<PlayerController*> sorted;
    Ranking ranking{roundNumber, {}, AllBallsStopped()};
    for (int at : RankByPoints(points)) {
        sorted.push_back(remainingPlayers[at]);
        ranking.standings.emplace_back(remainingPlayers[at], points[at]);
    }
    const size_t n = sorted.size();
    for (size_t i = 0; i < n; ++i) {
        // A lone golfer takes the best colour instead of dividing by zero.
        const float colorPercent = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        sorted[i]->ShowPointsText(sorted[i]->points, colorPercent);
    }
    rankings_.push_back(std::move(ranking));
    // If the balls stop early, the text routine may still be waiting; left running, it would show
    // the text after it is hidden below.
    StopRoutine(waitingText_);
    waitingText_ = 0;
    if (GameUI* hud = Hud()) hud->HideWaitingText();
    co_await engine::WaitSeconds(1.0f);

    // The number to cut is computed once, before eliminations shrink the remaining list. Four
    // golfers with a cut-off of 2 give two passes, each taking the lowest-ranked golfer from the
    // back.
    for (int cut = PlayersToCut(GetRemainingPlayersCount(), CutoffForRound(roundNumber)); cut > 0; --cut) {
        EliminatePlayer(sorted.back());
        sorted.pop_back();
    }
    HapticManager::Light();
    // Must follow the cuts, so that the camera picks from golfers who are still in.
    if (trackedPlayer && trackedPlayer->state == PlayerController::State::Eliminated) CycleTrackingPlayer();
    if (GameUI* hud = Hud()) {
        // GetWinner is non-null exactly when one golfer remains, so it can be dereferenced here.
        if (GetRemainingPlayersCount() == 1) hud->SetRemainingText(GetWinner()->DisplayName() + " Won");
        else hud->SetRemaining(GetRemainingPlayersCount());
    }
    co_await engine::WaitSeconds(1.5f);

    if (GetRemainingPlayersCount() == 1)
        EndGame();
    else
        NextRound();
}

// Shows the waiting text only after a delay, and not while the main player is still taking a shot.
// EliminatePlayersRoutine cancels it when the balls stop first.
engine::Routine RoundManager::WaitingTextRoutine() {
    co_await engine::WaitSeconds(2.5f);
    const GameManager* session = GameManager::Instance;
    while (session && session->mainPlayer &&
           session->mainPlayer->state == PlayerController::State::TakingShot) {
        co_await engine::WaitFrame();
    }
    co_await engine::WaitSeconds(0.5f);
    if (GameUI* hud = Hud()) hud->ShowWaitingText();
}

void RoundManager::EliminatePlayer(PlayerController* player) {
    auto it = std::find(remainingPlayers.begin(), remainingPlayers.end(), player);
    // Removed before Eliminate is called, so the count passed excludes this golfer: with four
    // left, the first one cut receives 3 and the next 2.
    if (it != remainingPlayers.end()) remainingPlayers.erase(it);
    player->Eliminate(GetRemainingPlayersCount());
    eliminations_.push_back({player, player->place, roundNumber});
}

void RoundManager::SetWind() {
    if (GameManager::Instance) GameManager::Instance->windForce = engine::Vec3(0);
}

// Starts the change of round while the state is still Eliminating; Shooting returns only in
// NextRoundLoaded, after delays of 0.5 and 1.5 seconds.
void RoundManager::NextRound() {
    if (GameManager::Instance) GameManager::Instance->HideFog();
    if (Map* map = mapManager ? mapManager->GetCurrMap() : nullptr) map->ScaleOutGreens();
    SetWind();
    // Must come after the cut, which reads this round's cut-off, and before the text, which shows
    // the new number.
    ++roundNumber;
    UpdateRoundText();
    for (PlayerController* p : remainingPlayers) {
        if (p->golfBall) p->golfBall->MoveBackToTeeOff();
    }
    if (GameManager::Instance && InGameLeaderboard::Instance) InGameLeaderboard::Instance->SetupRound();
    Invoke("NextRoundResetMap", 0.5f, [this] { NextRoundResetMap(); });
}

void RoundManager::NextRoundResetMap() {
    if (Map* map = mapManager ? mapManager->GetCurrMap() : nullptr) map->Reset();
    Invoke("NextRoundLoaded", 1.5f, [this] { NextRoundLoaded(); });
}

void RoundManager::NextRoundLoaded() {
    state = State::Shooting;
    for (PlayerController* p : remainingPlayers) {
        p->MoveToAvailableTeeOff();
        p->ResetRound();
    }
    if (countdown) {
        countdown->StartCountdown([this] { FinishShot(); });
        countdown->ShowText();
    }
}

void RoundManager::EndGame() {
    // Set before anything else, so PauseMenu::MatchRunning reports false and quitting no longer
    // asks.
    state = State::GameOver;
    PlayerController* winner = GetWinner();
    if (!winner) return;
    if (winner->humanoidAnimationControl) winner->humanoidAnimationControl->Celebrate(0);
    if (GameManager::Instance) GameManager::Instance->EndGame();
}

PlayerController* RoundManager::GetWinner() const {
    return remainingPlayers.size() == 1 ? remainingPlayers.front() : nullptr;
}

bool RoundManager::AllBallsStopped() const {
    for (PlayerController* p : remainingPlayers) {
        // A missing ball or one that was not struck does not hold up the round.
        if (p->golfBall && p->golfBall->hit && !p->golfBall->HasStopped()) return false;
    }
    return true;
}

void RoundManager::CycleTrackingPlayer() {
    if (remainingPlayers.empty()) return;
    // The list may have shrunk since the last call; the modulo brings an old index back into
    // range. With three golfers left, index 2 wraps to 0.
    cylcePlayerIndex = (cylcePlayerIndex + 1) % GetRemainingPlayersCount();
    trackedPlayer = remainingPlayers[cylcePlayerIndex];
    if (golfCamera) golfCamera->SetPlayer(trackedPlayer);
    if (GameUI* hud = Hud()) hud->SetSpectatingName(trackedPlayer->DisplayName());
}

}  // namespace swingshot

/*
 * Pays out a match result and then plays it back as a timed reveal. Start checks the scene, grants
 * the rewards, puts the widgets into their neutral state and schedules SetupWinner after the
 * delay. SetupWinner branches on the stored outcome, and a win schedules confetti and the buttons
 * as further steps. The balances read right after the grant are kept in the members ending in
 * After_, which the later steps hand to the counters, so GrantRewards has to run before any of
 * them.
 */
#include "match/GameOverUI.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "course/EffectsManager.h"
#include "course/TunnelShader.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "kit/GameInfo.h"
#include "kit/Pulse.h"
#include "kit/ui/Counter.h"
#include "match/GameOverEffect.h"
#include "progression/KeyManager.h"
#include "progression/LeagueManager.h"
#include "progression/PlayerProfile.h"
#include "progression/Trophy.h"

namespace swingshot {

namespace {
constexpr float kWinnerScale = 1.25f;
constexpr float kLoserScale = 0.85f;
constexpr float kScaleSeconds = 0.5f;
constexpr float kConfettiDelay = 0.7f;
constexpr float kWinButtonsDelay = 2.5f;

// Widened to 64 bits before negating, because the lowest int32 has no positive counterpart in 32
// bits. Zero counts as positive and gives "+0".
std::string Signed(int32_t n) { return (n < 0 ? "-" : "+") + std::to_string(n < 0 ? -static_cast<int64_t>(n) : n); }
}  // namespace

MatchOutcome GameOverUI::ReadOutcome() {
    if (GameInfo::DidLocalPlayerWin()) return MatchOutcome::LocalWin;
    if (GameInfo::DidOpponentPlayerWin()) return MatchOutcome::OpponentWin;
    return MatchOutcome::Draw;
}

std::string GameOverUI::ScoreText(float score) {
    char buf[32];
    // to_chars writes no terminating zero, so the string is built from the returned end pointer. A
    // score of 3 comes out as "3" and 12.5 as "12.5".
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, score);
    if (ec != std::errc()) throw std::logic_error("GameOverUI: a float did not fit its text buffer");
    return std::string(buf, end);
}

void GameOverUI::Start() {
    CheckSceneData();
    // First: a store that refuses the result stops the screen with its buttons still there.
    GrantRewards();
    // The stake of the league the result was played in, even if the win has just left it.
    addedTrophies = rewards_.trophiesAtStake;
    // All three groups go off first, whatever the scene was saved with, so that SetupWinner has
    // just the matching one to switch on.
    SetActiveAllInList(enableOnLocalWin, false);
    SetActiveAllInList(enableOnOpponentWin, false);
    SetActiveAllInList(enableOnDraw, false);
    addedTrophiesText->SetText("+" + std::to_string(addedTrophies));
    HideBottomButtons();
    victoryGroup->SetActive(false);
    ShowStakes();
    Invoke("SetupWinner", delay, [this] { SetupWinner(); });
}

// A screen that cannot tell the result keeps its buttons: the player is never stuck here.
void GameOverUI::CheckSceneData() const {
    if (!PlayerProfile::Instance || !LeagueManager::Instance || !KeyManager::Instance) {
        throw std::logic_error("GameOverUI needs the PlayerProfile, the LeagueManager and the KeyManager");
    }
    // GrantRewards and ShowStakes dereference these two entries without asking again.
    if (!GameInfo::GetLocalPlayerInfo() || !GameInfo::GetOpponentPlayerInfo(0)) {
        throw std::logic_error("GameOverUI needs a roster with a local player and an opponent");
    }
    // The object lists are not part of this check: they may be empty or hold null entries, which
    // the list helpers skip.
    if (!trophy || !localTrophyCount || !opponentTrophyCount || !youWonText || !addedTrophiesText || !tunnel ||
        !localScoreText || !opponentScoreText || !victoryGroup || !coinEarnings || !coinCounter || !keyCounter ||
        !bottomButtons || !trophyDifferenceText) {
        throw std::logic_error("GameOverUI on '" + gameObject().name + "' is missing part of its scene data");
    }
}

// Worked out from the state before the result, granted as one change; the counters start from
// the old balances and count to the new ones as the screen reveals them.
void GameOverUI::GrantRewards() {
    PlayerProfile& profile = *PlayerProfile::Instance;
    const int32_t trophiesBefore = profile.numTrophies();
    const int32_t coinsBefore = profile.coins();
    KeyManager& keys = *KeyManager::Instance;
    const int32_t keysBefore = keys.numKeys();
    // The outcome, the old trophy count and the local score all go in before GrantResult changes
    // the profile, so a loss is worked out against the count the player came with.
    rewards_ = ResultRewards::For(ReadOutcome(), profile.GetVictoryTrophies(), profile.GetVictoryCoins(), trophiesBefore,
                                  GameInfo::GetLocalPlayerInfo()->score);
    const std::string& resultID = GameInfo::ResultID();
    grantedNow_ = profile.GrantResult(resultID, rewards_, keys.maxKeys());
    // The grant goes through the profile, so the KeyManager loads again before its new count is
    // read below.
    keys.Load();
    trophiesAfter_ = profile.numTrophies();
    coinsAfter_ = profile.coins();
    keysAfter_ = keys.numKeys();
    if (grantedNow_) {
        engine::Log::Info("game over: result " + resultID + " granted: trophies " + Signed(trophiesAfter_ - trophiesBefore) +
                          ", coins +" + std::to_string(coinsAfter_ - coinsBefore) + ", keys +" +
                          std::to_string(keysAfter_ - keysBefore));
        // The old balances are shown here and the new ones arrive later through SetValue. With 10
        // trophies before and 12 after, the counter stands at 10 until the trophy lands.
        localTrophyCount->ShowValue(trophiesBefore);
        coinCounter->ShowValue(coinsBefore);
        keyCounter->ShowValue(keysBefore);
    } else {
        engine::Log::Info("game over: result " + resultID + " was rewarded before; nothing granted");
        // Nothing changed this time, so the counters start on the final balances and the later
        // SetValue calls pass the same numbers.
        localTrophyCount->ShowValue(trophiesAfter_);
        coinCounter->ShowValue(coinsAfter_);
        keyCounter->ShowValue(keysAfter_);
    }
}

void GameOverUI::ShowStakes() {
    const auto local = GameInfo::GetLocalPlayerInfo();
    const auto opponent = GameInfo::GetOpponentPlayerInfo(0);
    if (rewards_.won()) coinEarnings->SetText("+" + std::to_string(rewards_.coins));
    localScoreText->SetText(ScoreText(local->score));
    opponentScoreText->SetText(ScoreText(opponent->score));
}

void GameOverUI::SetupWinner() {
    // Uses the outcome the rewards were worked out from instead of reading the roster again, so
    // the reveal and the grant cannot disagree.
    switch (rewards_.outcome) {
        case MatchOutcome::LocalWin: SetupLocalWin(); break;
        case MatchOutcome::OpponentWin: SetupOpponentWin(); break;
        case MatchOutcome::Draw:
            SetActiveAllInList(enableOnDraw, true);
            ShowBottomButtons();
            trophyDifferenceText->SetText("+0");
            break;
    }
    engine::Log::Info("game over: " + trophyDifferenceText->text + " trophies shown");
}

void GameOverUI::SetupLocalWin() {
    SetActiveAllInList(enableOnLocalWin, true);
    ScaleAllInList(localScaleGOs, kWinnerScale);
    ScaleAllInList(opponentScaleGOs, kLoserScale);
    tunnel->ShowHide();
    // The count changes in the callback, when the icon arrives, and not at the start of the
    // flight.
    trophy->ShowAndMoveTo(localTrophyCount->transform(), [this] { TrophyMoveToCallback(); });
    engine::Tweens::Scale(youWonText->transform(), 1.0f, kScaleSeconds)->SetEase(engine::Ease::OutExpo);
    Invoke("SpawnConfetti", kConfettiDelay, [this] { SpawnConfetti(); });
    // Both waits run from the reveal, not from Start: with a delay of 1 second the confetti comes
    // at 1.7 seconds and the buttons at 3.5.
    Invoke("ShowBottomButtons", kWinButtonsDelay, [this] { ShowBottomButtons(); });
    trophyDifferenceText->SetText("+" + std::to_string(addedTrophies));
}

void GameOverUI::SetupOpponentWin() {
    SetActiveAllInList(enableOnOpponentWin, true);
    ScaleAllInList(opponentScaleGOs, kWinnerScale);
    ScaleAllInList(localScaleGOs, kLoserScale);
    ShowBottomButtons();
    // What a loss takes never brings the count below zero, so it may be less than half the stake.
    trophyDifferenceText->SetText("-" + std::to_string(-rewards_.trophies));
    localTrophyCount->SetValue(trophiesAfter_);
}

void GameOverUI::TrophyMoveToCallback() {
    localTrophyCount->SetValue(trophiesAfter_);
    // A counter at the root of the scene has no parent, and a parent may carry no Pulse; in both
    // cases the count still changes, without the pulse.
    engine::Transform* parent = localTrophyCount->transform().parent();
    if (Pulse* pulse = parent ? parent->gameObject().GetComponent<Pulse>() : nullptr) pulse->SinglePulse();
}

void GameOverUI::SpawnConfetti() {
    engine::Camera* camera = engine::Camera::main();
    if (EffectsManager::Instance && camera) {
        // Two units from the camera along the world's Z axis, whichever way the camera is turned.
        const engine::Vec3 at = camera->transform().position() + 2.0f * engine::Vec3(0, 0, 1);
        EffectsManager::Instance->SpawnConfetti(at, engine::Vec3(0.7f), engine::Vec3(0, 1, 0));
    }
    if (GameOverEffect::Instance) GameOverEffect::Instance->Show(engine::Color::FromBytes(0xff, 0xc8, 0x2e));
}

void GameOverUI::ShowBottomButtons() {
    bottomButtons->SetActive(true);
    // Runs for all three outcomes. After a loss or a draw the victory group stays hidden and the
    // coin and key counters keep the values GrantRewards gave them.
    if (rewards_.won()) {
        victoryGroup->SetActive(true);
        coinCounter->SetValue(coinsAfter_);
        keyCounter->SetValue(keysAfter_);
    }
}

void GameOverUI::HideBottomButtons() { bottomButtons->SetActive(false); }

void GameOverUI::SetActiveAllInList(const std::vector<engine::GameObject*>& list, bool active) {
    for (engine::GameObject* o : list) {
        if (o) o->SetActive(active);
    }
}

void GameOverUI::ScaleAllInList(const std::vector<engine::GameObject*>& list, float factor) {
    for (engine::GameObject* o : list) {
        // The factor applies to the scale the object has now: one at 2 grows to 2.5 on the winning
        // side and shrinks to 1.7 on the losing one. A second call would multiply again, so each
        // list is scaled once per result.
        if (o) engine::Tweens::Scale(o->transform(), o->transform().localScale() * factor, kScaleSeconds);
    }
}

}  // namespace swingshot

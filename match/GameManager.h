#pragma once
#include <string>

#include "engine/core/Math.h"
#include "golfers/GolferHost.h"
#include "match/GameManagerBase.h"

namespace swingshot {

class ControlsHelper;
class AimerInput;
class Countdown;
class GolfCameraController;
class GameUI;
class GolfBall;
class PlayerController;
class RoundManager;
class ShotsUI;

/// The match session, one per game scene: randomises the local golfer's pad, starts the match
/// on Play, reacts to the local shot, shows and hides the fog between rounds, and ends the
/// match with a win or a loss reported to the profile and the analytics sink.
class GameManager : public GameManagerBase, public GolferHost {
public:
    /// The session of the loaded game scene; null in scenes without one.
    static GameManager* Instance;

    /// The HUD; null in a scene built without one. Scene data.
    GameUI* gameUI = nullptr;
    /// The round timer (the session itself does not use it). Scene data.
    Countdown* countdown = nullptr;
    /// The animated swipe hint; null without a HUD. Scene data.
    ControlsHelper* controlsHelper = nullptr;
    /// The player's finger is on the screen.
    bool touching = false;
    /// The player's first match (no game played yet); decided before the first frame.
    bool firstGame = false;
    /// The local golfer. Scene data.
    PlayerController* mainPlayer = nullptr;
    /// The round state machine. Scene data.
    RoundManager* roundManager = nullptr;
    /// Wind applied to every struck ball; zeroed at every move-in and round, so always calm.
    engine::Vec3 windForce{0};
    /// The local player's swipe input. Scene data, optional.
    AimerInput* aimerInput = nullptr;
    /// The match camera. Scene data, optional.
    GolfCameraController* golfCamera = nullptr;
    /// Shots-left indicator; null without a HUD. Scene data.
    ShotsUI* shotsUI = nullptr;
    /// In an online match, the golfer standing in for the other player, and their nickname, which
    /// it carries from Play on. Scene data, optional.
    PlayerController* opponentPlayer = nullptr;
    std::string opponentNickname;
    /// The match is played in an online room: its result goes to the roster (the game-over
    /// screen and the rematch read it) and the HUD's Continue leads to the game-over scene, both
    /// players still in the room. Scene data.
    bool playedInRoom = false;

    /// Registers `Instance` and swaps the local golfer's pad with a random golfer's.
    void Awake() override;
    /// Clock speed 1, first-game check, game-started analytics.
    void Start() override;
    void OnDestroy() override;

    /// Starts the match: names (the local golfer's nickname, every golfer's name distinct), move-in
    /// of the pads.
    void Play();
    /// Reaction to the local golfer's shot.
    void HitBall(GolfBall* golfBall);
    /// The local golfer entered the power meter: every ball hides its outline.
    void Meter();
    /// One golfer remains: the winner celebrates; a local winner wins.
    void EndGame();
    void Win();
    /// The local golfer was eliminated (its place is set).
    void Lose();
    /// The scene's fog end distance closes in from 600 to 100 m over 1 s.
    void ShowFog();
    /// The scene's fog end distance opens out from 100 to 600 m over 1 s.
    void HideFog();
    void StartedTouching() { touching = true; }
    void StoppedTouching() { touching = false; }
    /// The player began to aim: the swipe hint hides.
    void StartedAiming();
    /// Shows the swipe hint unless the finger is on the screen.
    void ShowControlsHelper();
    bool CanShoot() const { return true; }
    /// Exchanges the two pads' world poses, start positions and move-in heights.
    static void SwapTeeOffs(class TeeOff& a, class TeeOff& b);

    // What the golfers ask of the match and tell it (GolferHost).
    RoundState RoundStateNow() const override;
    Map* CurrentMap() const override;
    int RemainingPlayersCount() const override;
    engine::Vec3 WindForce() const override { return windForce; }
    int PlayerWins() const override;
    void CycleTrackedGolfer() override;
    void LocalGolferIdle(PlayerController& golfer) override;
    void LocalGolferAiming(PlayerController& golfer) override;
    void LocalGolferMeter(PlayerController& golfer) override;
    void LocalGolferStruck(PlayerController& golfer, GolfBall& ball) override;
    void LocalGolferShotAway(PlayerController& golfer) override;
    void LocalGolferStoppedAiming(PlayerController& golfer) override;
    void LocalGolferNewRound(PlayerController& golfer, int shotsLeft) override;
    void LocalGolferEliminated(PlayerController& golfer) override;

    /// Fades to the game-over scene of the online kit's settings.
    void GoToGameOver();
    /// The HUD's Continue at the end of the player's match: in a room, the game-over scene; alone,
    /// a new match.
    void Continue();

    void Disconnected() override {}
    void Reconnect() override {}
    void ReconnectFailed() override {}
    void OpponentDisconnected() override {}
    void OpponentReconnect() override {}
    /// The other player did not come back: the one who stayed wins the match, unless their own
    /// result is in already.
    void OpponentReconnectFailed() override;

    /// Times Win and Lose ran in this match (each at most once).
    int winCount() const { return winCount_; }
    int loseCount() const { return loseCount_; }

private:
    /// In a room, records the match's result on the roster for the game-over screen: the winner
    /// (this player or the other) and both players' points.
    void ReportRoomResult(bool localWon) const;
    bool decided() const { return winCount_ + loseCount_ > 0; }
    /// Redraws golfer names that repeat an earlier golfer's, so names tell golfers apart.
    void GiveDistinctNames();
    void GameOver();
    engine::Routine CelebrateRoutine(engine::Vec3 position);
    engine::Routine FogRoutine(bool show);
    engine::RoutineId fog_ = 0;
    int winCount_ = 0;
    int loseCount_ = 0;
};

}  // namespace swingshot

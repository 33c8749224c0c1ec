#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "kit/RoundState.h"

namespace swingshot {

class PlayerController;
class Countdown;
class MapManager;
class GolfCameraController;
class GameUI;

/// The round state machine of a match: brings the pads in, runs each round's countdown, stops
/// shooting when it ends, waits for every ball, ranks the golfers by their round points and
/// eliminates down to the round's cut-off until one golfer is left.
class RoundManager : public engine::Component {
public:
    using State = RoundState;

    State state = State::PreGame;
    /// Every golfer of the match, in scene order; never changes. Scene data.
    std::vector<PlayerController*> players;
    /// Golfers not yet eliminated, in the order of `players`.
    std::vector<PlayerController*> remainingPlayers;
    /// Zero-based number of the current round.
    int roundNumber = 0;
    /// Entry r: golfers that stay in the match after round r. Scene data; the last entry is 1.
    std::vector<int> roundPlayerCutoff;
    /// The round timer. Scene data.
    Countdown* countdown = nullptr;
    /// Position in `remainingPlayers` of the golfer the camera follows while spectating.
    int cylcePlayerIndex = 0;
    /// Loads and holds the course. Scene data.
    MapManager* mapManager = nullptr;
    /// The match camera. Scene data, optional.
    GolfCameraController* golfCamera = nullptr;

    /// Checks the cut-off list, takes every golfer as remaining and loads the course.
    void Start() override;

    /// Starts the move-in of every pad, then StartGame. Called by GameManager::Play.
    void MoveInTeeOffs();
    /// Starts the first round. Called after MoveInTeeOffs, or directly by a scene without a session.
    void StartGame();
    /// Every golfer takes a free tee-off place.
    void PlacePlayersOnTeeOffs();
    /// The camera follows the next remaining golfer; nothing when none remains.
    void CycleTrackingPlayer();
    int GetRemainingPlayersCount() const { return static_cast<int>(remainingPlayers.size()); }
    std::vector<PlayerController*>& GetRemainingPlayers() { return remainingPlayers; }
    /// The only remaining golfer when exactly one remains, otherwise null.
    PlayerController* GetWinner() const;
    /// True when every remaining golfer's ball was not struck or has stopped.
    bool AllBallsStopped() const;
    /// The golfer the camera follows: the local golfer at first, then the spectated one.
    PlayerController* trackedPlayer = nullptr;
    /// The round text the HUD shows ("回合1/3", or "回合" past the last round).
    std::string RoundText() const;
    /// The cut-off of round `round`: the list's entry, or 1 when a match outlives its list.
    int CutoffForRound(int round) const;

    /// One eliminated golfer, in the order eliminations happened.
    struct Elimination {
        PlayerController* player;
        int place;
        int round;
    };
    /// One round's ranking, highest points first, taken when every ball had stopped.
    struct Ranking {
        int round;
        std::vector<std::pair<PlayerController*, int>> standings;
        /// Every remaining ball had stopped (or was never struck) when the points were taken.
        bool allBallsStopped = false;
    };
    /// Every elimination so far, for reports.
    const std::vector<Elimination>& eliminations() const { return eliminations_; }
    /// Every round's ranking so far, for reports.
    const std::vector<Ranking>& rankings() const { return rankings_; }

private:
    void StartGameDelayed();
    void FinishShot();
    void EliminatePlayers();
    engine::Routine EliminatePlayersRoutine();
    engine::Routine WaitingTextRoutine();
    void EliminatePlayer(PlayerController* player);
    void SetWind();
    void NextRound();
    void NextRoundResetMap();
    void NextRoundLoaded();
    void UpdateRoundText();
    void EndGame();
    /// The match session's HUD, null without a session or HUD.
    static GameUI* Hud();

    engine::RoutineId waitingText_ = 0;
    std::vector<Elimination> eliminations_;
    std::vector<Ranking> rankings_;
};

}  // namespace swingshot

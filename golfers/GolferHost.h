#pragma once
#include "engine/core/Math.h"
#include "kit/RoundState.h"

namespace swingshot {

class GolfBall;
class Map;
class PlayerController;

/// What a golfer asks of the match it plays in, and what it tells the match about the local
/// player's golfer. The match session implements it and registers itself as `current` while it
/// lives; a scene without a session (the tutorial, tests of the golfer alone) leaves it null, and
/// the golfer then finds its course itself and never waits on a round.
class GolferHost {
public:
    /// The host of the running match, or null.
    static GolferHost* current;

    virtual ~GolferHost() = default;

    /// The round machine's state.
    virtual RoundState RoundStateNow() const = 0;
    /// The course of this round; null before it is loaded.
    virtual Map* CurrentMap() const = 0;
    /// Golfers still in the match.
    virtual int RemainingPlayersCount() const = 0;
    /// Wind (m/s²) the next struck ball carries.
    virtual engine::Vec3 WindForce() const = 0;
    /// Matches the local player has won (sets the bots' difficulty).
    virtual int PlayerWins() const = 0;
    /// The spectating player tapped: follow the next golfer.
    virtual void CycleTrackedGolfer() = 0;

    /// The local golfer's moments, for the HUD and the session. The golfer calls each for its
    /// own local golfer only.
    virtual void LocalGolferIdle(PlayerController& golfer) = 0;
    virtual void LocalGolferAiming(PlayerController& golfer) = 0;
    virtual void LocalGolferMeter(PlayerController& golfer) = 0;
    virtual void LocalGolferStruck(PlayerController& golfer, GolfBall& ball) = 0;
    /// Half a second after the strike: the leaderboard may take its room back.
    virtual void LocalGolferShotAway(PlayerController& golfer) = 0;
    virtual void LocalGolferStoppedAiming(PlayerController& golfer) = 0;
    virtual void LocalGolferNewRound(PlayerController& golfer, int shotsLeft) = 0;
    virtual void LocalGolferEliminated(PlayerController& golfer) = 0;
};

}  // namespace swingshot

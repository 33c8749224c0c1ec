#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/PlayerInfo.h"
#include "kit/PlayerType.h"

namespace swingshot {

/// The match roster handed from the lobby scenes (matchmaking, private rooms) to the game-over
/// screen and rematch. Process-wide and static: it outlives scene loads and is never persisted.
/// Main thread only, no locking.
///
/// Entries are shared: a handed-out entry stays readable after RemovePlayer or Reset, it just is
/// no longer part of the roster. Lookups compare identifiers ordinally and return the first match
/// from the front, or nullptr when there is none.
class GameInfo {
public:
    GameInfo() = delete;

    /// playerID of the winner; empty until ReportWinner.
    static inline std::string winnerPlayerID;
    /// The roster, in insertion order. No two entries share a playerID.
    static inline std::vector<std::shared_ptr<PlayerInfo>> playerInfos;

    /// Clears the winner and starts a new, empty roster (entries handed out keep their values).
    static void Reset();
    /// Marks an existing entry with this playerID as in the room (leaving its other fields as they
    /// were), or appends a new in-room entry with these values.
    static void PlayerInRoom(std::string_view playerID, std::string_view nickName, int32_t skinIndex,
                             PlayerType playerType, int32_t numTrophies);
    /// Sets the score of the matching entry; does nothing when there is none.
    static void UpdatePlayerScore(std::string_view playerID, float score);
    /// The index-th (0-based) entry whose type is not Local, in roster order; nullptr past the end.
    static std::shared_ptr<PlayerInfo> GetOpponentPlayerInfo(int index);
    /// The first Local entry.
    static std::shared_ptr<PlayerInfo> GetLocalPlayerInfo();
    /// The first entry with this playerID.
    static std::shared_ptr<PlayerInfo> GetPlayerInfo(std::string_view playerID);
    /// Marks the matching entry as out of the room; it stays in the roster.
    static void PlayerLeftRoom(std::string_view playerID);
    /// Removes the matching entry from the roster; does nothing when there is none.
    static void RemovePlayer(std::string_view playerID);
    /// Records the winner; the identifier need not be in the roster.
    static void ReportWinner(std::string_view playerID);
    /// The first entry whose playerID equals winnerPlayerID.
    static std::shared_ptr<PlayerInfo> GetWinnerPlayerInfo();
    /// True when the winner has an entry of type Local.
    static bool DidLocalPlayerWin();
    /// True when the winner has an entry of type Opponent or OpponentBot.
    static bool DidOpponentPlayerWin();

    /// Names the result the roster holds now, so that its rewards are granted once however often
    /// the game-over screen shows it. Random and never repeating; drawn afresh by Reset and
    /// BeginMatch, and on first use when neither has run.
    static const std::string& ResultID();
    /// A new match begins, so a new result will follow: draws a new ResultID. The game scene calls
    /// it when its match starts (a rematch keeps the roster but is a new result).
    static void BeginMatch();

private:
    static inline std::string resultID_;
};

}  // namespace swingshot

/*
 * Keeps the roster and the winner's identifier as separate static state that is joined by a lookup
 * only when somebody asks. A winner may therefore be reported before the entry exists, and
 * removing the winner's entry makes both outcome queries false. Most methods find their entry
 * through GetPlayerInfo, a scan from the front.
 */
#include "kit/GameInfo.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace swingshot {

void GameInfo::Reset() {
    winnerPlayerID.clear();
    playerInfos = {};
    BeginMatch();
}

const std::string& GameInfo::ResultID() {
    // Drawn on first use, then the same until BeginMatch. The returned reference follows that
    // change, so a caller that must remember an old result needs its own copy.
    if (resultID_.empty()) BeginMatch();
    return resultID_;
}

// From the OS's entropy source, not the game's seeded generator: a replayed seed must not draw
// the same identifier, and a match's random stream stays as it was.
void GameInfo::BeginMatch() { resultID_ = engine::Guid::New().ToString(); }

void GameInfo::PlayerInRoom(std::string_view playerID, std::string_view nickName, int32_t skinIndex,
                            PlayerType playerType, int32_t numTrophies) {
    // Reusing the entry of a returning player keeps identifiers unique and the score intact.
    if (auto existing = GetPlayerInfo(playerID)) {
        existing->inRoom = true;
        return;
    }
    auto entry = std::make_shared<PlayerInfo>();
    entry->playerID = std::string(playerID);
    entry->nickName = std::string(nickName);
    entry->skinIndex = skinIndex;
    entry->inRoom = true;
    entry->playerType = playerType;
    entry->numTrophies = numTrophies;
    playerInfos.push_back(std::move(entry));
}

void GameInfo::UpdatePlayerScore(std::string_view playerID, float score) {
    if (auto entry = GetPlayerInfo(playerID)) entry->score = score;
}

std::shared_ptr<PlayerInfo> GameInfo::GetOpponentPlayerInfo(int index) {
    if (index < 0) return nullptr;
    int seen = 0;
    for (const auto& entry : playerInfos) {
        if (entry->playerType == PlayerType::Local) continue;
        // `seen` counts the non-local entries before this one: in the roster Local, A, B with
        // index 1, A compares 0 and B compares 1 and is returned.
        if (seen++ == index) return entry;
    }
    return nullptr;
}

std::shared_ptr<PlayerInfo> GameInfo::GetLocalPlayerInfo() {
    for (const auto& entry : playerInfos) {
        if (entry->playerType == PlayerType::Local) return entry;
    }
    return nullptr;
}

std::shared_ptr<PlayerInfo> GameInfo::GetPlayerInfo(std::string_view playerID) {
    for (const auto& entry : playerInfos) {
        if (entry->playerID == playerID) return entry;
    }
    return nullptr;
}

void GameInfo::PlayerLeftRoom(std::string_view playerID) {
    if (auto entry = GetPlayerInfo(playerID)) entry->inRoom = false;
}

void GameInfo::RemovePlayer(std::string_view playerID) {
    auto it = std::find_if(playerInfos.begin(), playerInfos.end(),
                           [&](const auto& entry) { return entry->playerID == playerID; });
    // Later entries move up, so an opponent index taken before the removal may now name another
    // player.
    if (it != playerInfos.end()) playerInfos.erase(it);
}

void GameInfo::ReportWinner(std::string_view playerID) {
    winnerPlayerID = std::string(playerID);
}

std::shared_ptr<PlayerInfo> GameInfo::GetWinnerPlayerInfo() {
    return GetPlayerInfo(winnerPlayerID);
}

bool GameInfo::DidLocalPlayerWin() {
    const auto winner = GetWinnerPlayerInfo();
    // A winner without an entry gives false here and in DidOpponentPlayerWin, so neither answer is
    // the negation of the other.
    return winner && winner->playerType == PlayerType::Local;
}

bool GameInfo::DidOpponentPlayerWin() {
    const auto winner = GetWinnerPlayerInfo();
    return winner &&
           (winner->playerType == PlayerType::Opponent || winner->playerType == PlayerType::OpponentBot);
}

}  // namespace swingshot

#include "course/TeeOffArea.h"

#include <algorithm>
#include <stdexcept>

#include "course/GolfBall.h"
#include "course/TeeOff.h"
#include "golfers/PlayerController.h"

namespace swingshot {

TeeOff* TeeOffArea::GetAvailableTeeOff() const {
    for (TeeOff* pad : teeOffs) {
        const bool taken = std::any_of(playerTeeOffs.begin(), playerTeeOffs.end(),
                                       [pad](const auto& entry) { return entry.second == pad; });
        if (!taken) return pad;
    }
    return nullptr;
}

TeeOff* TeeOffArea::AddPlayer(PlayerController* player) {
    if (!player) throw std::invalid_argument("TeeOffArea::AddPlayer: no golfer");
    if (playerTeeOffs.count(player)) {
        throw std::logic_error("TeeOffArea::AddPlayer: '" + player->gameObject().name +
                               "' already holds a pad in '" + gameObject().name + "'");
    }
    TeeOff* pad = GetAvailableTeeOff();
    if (!pad) return nullptr;
    engine::Transform& golfer = player->transform();
    golfer.SetParent(&pad->transform(), true);
    if (pad->playerPos) {
        golfer.SetPosition(pad->playerPos->position());
        golfer.SetForward(pad->playerPos->forward());
    }
    playerTeeOffs[player] = pad;
    if (player->golfBall && pad->teePos) player->golfBall->transform().SetPosition(pad->teePos->position());
    return pad;
}

void TeeOffArea::RemovePlayer(PlayerController* player) {
    playerTeeOffs.erase(player);
}

}  // namespace swingshot

/*
 * Hands out pads to golfers and records who holds which in a map keyed by the golfer's transform.
 * A pad counts as free when no map entry points at it, so the map alone decides availability.
 */
#include "course/TeeOffArea.h"

#include <algorithm>
#include <stdexcept>

#include "course/GolfBall.h"
#include "course/TeeOff.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

TeeOff* TeeOffArea::GetAvailableTeeOff() const {
    for (TeeOff* pad : teeOffs) {
        const bool taken = std::any_of(playerTeeOffs.begin(), playerTeeOffs.end(),
                                       [pad](const auto& entry) { return entry.second == pad; });
        if (!taken) return pad;
    }
    return nullptr;
}

TeeOff* TeeOffArea::AddPlayer(engine::Transform& golfer, GolfBall* ball) {
    if (playerTeeOffs.count(&golfer)) {
        throw std::logic_error("TeeOffArea::AddPlayer: '" + golfer.gameObject().name +
                               "' already holds a pad in '" + gameObject().name + "'");
    }
    TeeOff* pad = GetAvailableTeeOff();
    if (!pad) return nullptr;
    // Parented to the pad, the golfer travels with it when the pad moves.
    golfer.SetParent(&pad->transform(), true);
    if (pad->playerPos) {
        golfer.SetPosition(pad->playerPos->position());
        golfer.SetForward(pad->playerPos->forward());
    }
    playerTeeOffs[&golfer] = pad;
    if (ball && pad->teePos) ball->transform().SetPosition(pad->teePos->position());
    return pad;
}

// Drops the map entry and nothing else: the golfer's parent and position stay as they are.
void TeeOffArea::RemovePlayer(const engine::Transform& golfer) {
    playerTeeOffs.erase(&golfer);
}

}  // namespace swingshot

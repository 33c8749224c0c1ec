/*
 * Turns room service callbacks into the match's six connection events and runs the two rejoin
 * countdowns. The callbacks set and clear `lostConnection` and `opponentLostConnection`; Tick,
 * driven by Update, spends a budget only while its flag is set. Callbacks report losses and
 * returns, and Tick reports a spent budget.
 */
#include "online/GameConnectionManager.h"

#include "engine/core/Log.h"
#include "engine/net/RoomService.h"
#include "engine/time/Clock.h"

namespace swingshot {

void GameConnectionManager::Update() { Tick(engine::Time::unscaledDeltaTime()); }

void GameConnectionManager::Tick(float realSeconds) {
    if (lostConnection) {
        // Only lost time is charged: with a budget of 10, a 4-second loss leaves 6 for the next
        // one. Once the budget is at or below 0, a later loss fails on its next Tick.
        rejoinTimer_ -= realSeconds;
        attemptRejoinTimer -= realSeconds;
        if (rejoinTimer_ <= 0) {
            engine::Log::Info("connection monitor: the rejoin budget is spent");
            OnReconnectFailed.Invoke();
            // Clearing the flag makes the failure fire once per loss instead of every frame.
            lostConnection = false;
        } else if (attemptRejoinTimer <= 0 && shouldTryToReconnect &&
                   rooms().State() == engine::ClientState::Disconnected) {
            if (rooms().ReconnectAndRejoin()) {
                // A started attempt raises OnDisconnect again, so its handlers must bear repeated
                // calls during one loss.
                OnDisconnect.Invoke();
                engine::Log::Info("tried to rejoin");
            } else {
                engine::Log::Info("cannot to rejoin");
            }
            // Reset whether or not the attempt started, which spaces the tries a second apart.
            attemptRejoinTimer = 1;
        }
    }
    if (opponentLostConnection) {
        opponentRejoinTimer_ -= realSeconds;
        if (opponentRejoinTimer_ <= 0) {
            engine::Log::Info("connection monitor: the opponent did not come back");
            OnOpponentReconnectFailed.Invoke();
            opponentLostConnection = false;
        }
    }
}

void GameConnectionManager::OnDisconnected(engine::DisconnectCause cause) {
    engine::Log::Warning(std::string("connection monitor: disconnected: ") + engine::ToString(cause));
    lostConnection = true;
    OnDisconnect.Invoke();
    // Puts the first attempt a full second after the drop.
    attemptRejoinTimer = 1;
}

void GameConnectionManager::OnConnected() { engine::Log::Info("connection monitor: connected to the service"); }

void GameConnectionManager::OnConnectedToMaster() {
    engine::Log::Info("connection monitor: connected to the master server");
    lostConnection = false;
}

void GameConnectionManager::OnJoinedRoom() {
    engine::Log::Info("room joined");
    OnReconnect.Invoke();
    lostConnection = false;
}

void GameConnectionManager::OnJoinRoomFailed(int code, const std::string& message) {
    engine::Log::Info("connection monitor: rejoin failed (" + std::to_string(code) + "): " + message);
    // A refused join ends the wait at once, even with budget left.
    OnReconnectFailed.Invoke();
    lostConnection = false;
}

void GameConnectionManager::OnPlayerLeftRoom(const engine::RoomPlayer& player) {
    engine::Log::Info("Opponent Left Room - Disconnect");
    engine::Log::Info("connection monitor: " + player.nickname + " (actor " + std::to_string(player.actorNumber) +
                      ") left the room");
    OnOpponentDisconnect.Invoke();
    opponentLostConnection = true;
}

void GameConnectionManager::OnPlayerEnteredRoom(const engine::RoomPlayer&) {
    engine::Log::Info("player entered");
    OnOpponentReconnect.Invoke();
    opponentLostConnection = false;
}

void GameConnectionManager::OnLeftRoom() { engine::Log::Info("left room"); }

}  // namespace swingshot

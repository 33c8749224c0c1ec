#pragma once
#include "engine/core/Event.h"
#include "online/RoomListenerComponent.h"

namespace swingshot {

/// The in-match connection monitor. When the local connection drops it tries once a second to
/// reconnect and rejoin the match room until the local budget runs out; when the other player
/// leaves it gives them their own budget to come back. Both budgets are set once, when the
/// monitor is created, and never refilled: a second loss in a match continues from what the first
/// left. Real time throughout, so the countdowns run while the game is paused.
class GameConnectionManager : public RoomListenerComponent {
public:
    /// Whether reconnect-and-rejoin attempts are made. Scene data.
    bool shouldTryToReconnect = true;
    engine::Event<> OnDisconnect;
    engine::Event<> OnReconnect;
    engine::Event<> OnReconnectFailed;
    engine::Event<> OnOpponentDisconnect;
    engine::Event<> OnOpponentReconnect;
    engine::Event<> OnOpponentReconnectFailed;
    /// The local connection is lost and its budget runs.
    bool lostConnection = false;
    /// The other player is gone and their budget runs.
    bool opponentLostConnection = false;
    /// Seconds until the next rejoin attempt.
    float attemptRejoinTimer = 0.5f;

    GameConnectionManager() = default;
    /// Both budgets start at `budgetSeconds`.
    explicit GameConnectionManager(float budgetSeconds) : rejoinTimer_(budgetSeconds), opponentRejoinTimer_(budgetSeconds) {}

    /// Seconds left of the local player's budget.
    float RejoinTimer() const { return rejoinTimer_; }
    /// Seconds left of the other player's budget.
    float OpponentRejoinTimer() const { return opponentRejoinTimer_; }

    void Update() override;
    /// One frame of `realSeconds`: the budgets and the rejoin attempts (Update passes the frame's
    /// unscaled step).
    void Tick(float realSeconds);

    void OnDisconnected(engine::DisconnectCause cause) override;
    void OnConnected() override;
    void OnConnectedToMaster() override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnPlayerLeftRoom(const engine::RoomPlayer& player) override;
    void OnPlayerEnteredRoom(const engine::RoomPlayer& player) override;
    void OnLeftRoom() override;

private:
    float rejoinTimer_ = 10;
    float opponentRejoinTimer_ = 10;
};

}  // namespace swingshot

#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RoomServiceListener.h"

namespace swingshot {

class PlayerDisplay;

/// The rematch offer of the game-over scene, while both players are still in their room: each
/// press of Rematch tells the other side ("OpponentWantsRematch"); once both asked, the room host
/// loads the game scene for the room. Against a bot (offline mode) the bot leaves after a few
/// seconds instead. One per game-over scene; its networked object has a fixed scene id.
class RematchManager : public engine::NetworkView, public engine::RoomServiceListener {
public:
    /// The scene object id of the rematch offer, the same on every client.
    static constexpr int32_t kViewId = 40;

    /// Index 0 the local player, index 1 the opponent. Scene data (may be empty).
    std::vector<PlayerDisplay*> playerDisplays;

    /// The opponent's request arrived.
    engine::Event<> OnOpponentRequestedRematch;
    /// The opponent left the room, or the bot left.
    engine::Event<> OnOpponentLeft;

    /// Switches on the room service's automatic scene sync.
    void Awake() override;
    /// Shows both golfers, the winner celebrating; schedules the bot's leaving in offline mode.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The local player asks (bound to the panel's Rematch button).
    void RequestRematch();
    /// The opponent asked: the handler of the remote call of the same name.
    void OpponentWantsRematch();
    /// The room host loads the game scene when the room is still full, and leaves otherwise; any
    /// other client waits for the host.
    void StartNewGame();
    /// Leaves the room and goes back to the main menu (the panel's leave button).
    void Leave();

    bool requestedRematch() const { return requestedRematch_; }
    bool opponentRequestedRematch() const { return opponentRequestedRematch_; }

    void OnRemoteCall(const std::string& method, const std::vector<engine::NetValue>& args, int senderActor) override;
    void OnLeftRoom() override;
    void OnPlayerLeftRoom(const engine::RoomPlayer& player) override;

private:
    void ShowPlayers();
    void BotLeave();

    bool requestedRematch_ = false;
    bool opponentRequestedRematch_ = false;
    bool listening_ = false;
};

}  // namespace swingshot

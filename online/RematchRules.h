#pragma once

namespace swingshot {

/// What StartNewGame does on one client once both players asked for a rematch.
enum class RematchStart {
    /// Not the room host: the host's synchronised load brings this client along.
    Wait,
    /// The room host with everyone still there: load the game scene for the room.
    Load,
    /// The room host after someone left: there is no rematch; back to the menu.
    Leave,
};

/// The room host loads when the room is as full as a match needs, and leaves otherwise.
constexpr RematchStart DecideRematchStart(bool isRoomHost, int playerCount, int maxPlayers) {
    if (!isRoomHost) return RematchStart::Wait;
    return playerCount == maxPlayers ? RematchStart::Load : RematchStart::Leave;
}

/// Seconds after the screen opens at which a bot opponent leaves; `u` is uniform in [0, 1].
constexpr float BotLeaveDelay(float u) { return 2.5f + u; }

}  // namespace swingshot

#pragma once
#include <cstddef>

namespace protocol {

/// Version of the wire protocol this side speaks. Version 2 adds the move to another node of a
/// region (`redirect`, `ticket`); the server still accepts version 1 clients and never redirects them.
inline constexpr int kProtocolVersion = 2;
/// Oldest client protocol the server accepts.
inline constexpr int kOldestProtocolVersion = 1;
/// Longest signed ticket a redirect carries, in bytes.
inline constexpr size_t kMaxTicketBytes = 512;

/// Largest message a client sends, in bytes.
inline constexpr size_t kMaxClientMessageBytes = 4096;
/// Largest message the server sends and the client accepts (a `joined` with a full room is the
/// biggest; the room limits below keep it under this).
inline constexpr size_t kMaxServerMessageBytes = 16 * 1024;
/// Largest WebSocket message from the server: several messages, one per line ('\n' never occurs
/// inside an encoded message), or one message of at most kMaxServerMessageBytes.
inline constexpr size_t kMaxServerFrameBytes = kMaxServerMessageBytes;
/// Room names: 1 to 32 characters of [A-Za-z0-9_-].
inline constexpr size_t kMaxRoomNameBytes = 32;
/// Nicknames: valid UTF-8 without control characters, at most 32 code points.
inline constexpr size_t kMaxNicknameCodePoints = 32;
/// Region codes: 0 to 32 characters of [A-Za-z0-9/_-].
inline constexpr size_t kMaxRegionBytes = 32;
/// Application id and game version: 1 to 64 characters of [A-Za-z0-9._-].
inline constexpr size_t kMaxIdentBytes = 64;
/// Property keys: 1 to 32 characters of [A-Za-z0-9_.-].
inline constexpr size_t kMaxKeyBytes = 32;
/// Entries in one property table, and in a player's merged table.
inline constexpr size_t kMaxTableEntries = 16;
/// String values: valid UTF-8, at most this many bytes.
inline constexpr size_t kMaxStringValueBytes = 256;
/// Arguments of one remote call.
inline constexpr size_t kMaxRpcArgs = 16;
/// Method names: an identifier of at most 64 characters.
inline constexpr size_t kMaxMethodBytes = 64;
/// Scene names: 1 to 64 characters of [A-Za-z0-9 _.-].
inline constexpr size_t kMaxSceneBytes = 64;
/// Players per room.
inline constexpr int kMaxPlayersPerRoom = 16;
/// A player's property table, encoded, at most this many bytes (the game's three keys take ~80).
inline constexpr size_t kMaxPlayerPropertyBytes = 512;
/// Streamed objects a room keeps for later joiners, and their encoded values' bytes in all.
inline constexpr size_t kMaxRoomStreams = 64;
inline constexpr size_t kMaxRoomStreamBytes = 4096;
/// What one streamed object costs against kMaxRoomStreamBytes besides its value: "[id,...],".
inline constexpr size_t kStreamEntryOverheadBytes = 16;

/// Resume tokens: exactly this many lowercase hex digits (256 random bits).
inline constexpr size_t kResumeTokenHexDigits = 64;

/// Upper bound of an encoded `joined`: its fixed fields (room, scene, token and numbers), each
/// player (numbers and flags, a nickname of 32 code points of at most 4 bytes, the property table)
/// and the streamed objects. Kept below what the client accepts, so a full room can always be
/// entered and re-entered.
inline constexpr size_t kJoinedFixedBytes = 160 + kMaxRoomNameBytes + kMaxSceneBytes + kResumeTokenHexDigits;
inline constexpr size_t kJoinedPlayerBytes = 64 + 4 * kMaxNicknameCodePoints + kMaxPlayerPropertyBytes;
inline constexpr size_t kMaxJoinedBytes =
    kJoinedFixedBytes + kMaxPlayersPerRoom * kJoinedPlayerBytes + kMaxRoomStreamBytes;
static_assert(kMaxJoinedBytes <= kMaxServerMessageBytes, "a full room must fit one server message");

}  // namespace protocol

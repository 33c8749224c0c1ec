#pragma once
#include <cstddef>

namespace protocol {

/// Version of the wire protocol; a client speaking another version is refused at hello.
inline constexpr int kProtocolVersion = 1;

/// Largest message either side accepts, in bytes.
inline constexpr size_t kMaxMessageBytes = 4096;
/// Largest WebSocket message from the server: several messages, one per line ('\n' never occurs
/// inside an encoded message).
inline constexpr size_t kMaxServerFrameBytes = 16 * 1024;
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
/// Resume tokens: exactly this many lowercase hex digits (256 random bits).
inline constexpr size_t kResumeTokenHexDigits = 64;

}  // namespace protocol

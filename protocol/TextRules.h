#pragma once
#include <string_view>

namespace protocol {

/// Character and length rules for the texts a peer sends. Each returns true when `s` is acceptable.

/// Room name: 1 to kMaxRoomNameBytes of [A-Za-z0-9_-].
bool IsValidRoomName(std::string_view s);
/// Nickname: valid UTF-8, no control characters, at most kMaxNicknameCodePoints code points.
bool IsValidNickname(std::string_view s);
/// Region code: up to kMaxRegionBytes of [A-Za-z0-9/_-]; empty is allowed.
bool IsValidRegion(std::string_view s);
/// Application id or game version: 1 to kMaxIdentBytes of [A-Za-z0-9._-].
bool IsValidIdent(std::string_view s);
/// Property key: 1 to kMaxKeyBytes of [A-Za-z0-9_.-].
bool IsValidKey(std::string_view s);
/// Remote-call method name: [A-Za-z_][A-Za-z0-9_]*, at most kMaxMethodBytes.
bool IsValidMethod(std::string_view s);
/// Scene name: 1 to kMaxSceneBytes of [A-Za-z0-9 _.-].
bool IsValidSceneName(std::string_view s);
/// String value: valid UTF-8 of at most kMaxStringValueBytes.
bool IsValidStringValue(std::string_view s);
/// Resume token: exactly kResumeTokenHexDigits lowercase hex digits.
bool IsValidToken(std::string_view s);
/// True when `s` is well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view s);

}  // namespace protocol

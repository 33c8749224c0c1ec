#pragma once
#include <map>
#include <string>
#include <string_view>

namespace swingshot {

/// Invite links: "swingshot://play?roomid=<room>&region=<region>". A link arrives from outside the
/// game (a chat message, a browser, the command line), so it is read strictly: anything that is not
/// exactly this shape is refused with a reason the player can be shown, never passed on.

/// The start of every invite link.
inline constexpr std::string_view kInviteLinkPrefix = "swingshot://play?";
/// Text put before the link when it is shared.
inline constexpr std::string_view kShareTextPrefix = "Join my game ";
/// Longest link read at all; a real one is under 100 bytes.
inline constexpr size_t kMaxInviteLinkBytes = 256;

/// A room name the room service accepts: 1-32 characters of [A-Za-z0-9_-].
bool IsValidRoomId(std::string_view roomId);
/// A region code the room service accepts: 0-32 characters of [A-Za-z0-9/_-], and when it holds a
/// "/" something before it (the part that names the region).
bool IsValidRegion(std::string_view region);

/// The link for `roomName` in `region`. Throws std::invalid_argument when either breaks its rule,
/// so the game never shares a link it would refuse itself.
std::string GenRoomLink(std::string_view roomName, std::string_view region);
/// The text handed to the share sheet: "Join my game " + link.
std::string ShareText(std::string_view link);

/// What reading a link gave: its query parameters, or why it was refused.
struct InviteLinkParse {
    /// "roomid" always, "region" when the link has one.
    std::map<std::string, std::string> query;
    /// Empty when the link was accepted; otherwise a short sentence for the player.
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Reads `link`: the prefix (a "/" before the "?" is allowed), then "roomid" once and "region" at
/// most once, in any order, nothing else, no escapes, no fragment, each value valid.
InviteLinkParse ParseInviteLink(std::string_view link);

/// The region code up to its first "/", or all of it when it has none.
std::string GetTrimmedRegionCode(std::string_view regionCode);
/// True when the link's region names the same region as the current one (both trimmed), or when
/// the link has no region.
bool InSameRegion(std::string_view linkRegion, std::string_view currentRegion);
/// The region code to connect to for a link's region, among the codes this client has servers for:
/// the code itself when known, else its part before the "/" when that is known, else the code
/// unchanged (the connection then fails and says so).
std::string RegionToConnect(std::string_view linkRegion, const std::map<std::string, std::string>& knownRegions);

}  // namespace swingshot

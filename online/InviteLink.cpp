/*
 * Writes, reads and checks invite links, and matches a link's region with the ones in use.
 * GenRoomLink and ParseInviteLink share IsValidRoomId and IsValidRegion, so what one writes the
 * other accepts. Parsing cuts the text after the prefix at each "&" and hands the pieces to
 * TakeParameter, stopping at the first error.
 */
#include "online/InviteLink.h"

#include <stdexcept>

namespace swingshot {

namespace {

constexpr size_t kMaxRoomIdBytes = 32;
constexpr size_t kMaxRegionBytes = 32;

// Spelled out as ASCII ranges because std::isalnum depends on the locale and is undefined for
// negative char values.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// True for empty text, so a caller that needs content checks that itself.
bool AllOf(std::string_view text, bool (*allowed)(char)) {
    for (char c : text) {
        if (!allowed(c)) return false;
    }
    return true;
}

bool RoomChar(char c) { return IsAlnum(c) || c == '_' || c == '-'; }
bool RegionChar(char c) { return RoomChar(c) || c == '/'; }

/// Checks one "key=value" pair and stores it; the error is empty when it was fine.
std::string TakeParameter(std::string_view pair, std::map<std::string, std::string>& query) {
    const size_t eq = pair.find('=');
    if (eq == std::string_view::npos) return "the link has a part without a value";
    const std::string key(pair.substr(0, eq));
    // Only the first "=" splits the pair; a later one stays in the value, where the character
    // rules refuse it.
    const std::string_view value = pair.substr(eq + 1);
    if (key != "roomid" && key != "region") return "the link has an unknown part";
    if (query.count(key)) return "the link names its " + key + " twice";
    if (key == "roomid" && !IsValidRoomId(value)) return "the link's room is not a valid room name";
    if (key == "region" && !IsValidRegion(value)) return "the link's region is not a valid region";
    query.emplace(key, std::string(value));
    return {};
}

}  // namespace

bool IsValidRoomId(std::string_view roomId) {
    return !roomId.empty() && roomId.size() <= kMaxRoomIdBytes && AllOf(roomId, RoomChar);
}

bool IsValidRegion(std::string_view region) {
    if (region.size() > kMaxRegionBytes || !AllOf(region, RegionChar)) return false;
    return region.empty() || region.front() != '/';
}

std::string GenRoomLink(std::string_view roomName, std::string_view region) {
    if (!IsValidRoomId(roomName)) throw std::invalid_argument("invite link: bad room name '" + std::string(roomName) + "'");
    if (!IsValidRegion(region)) throw std::invalid_argument("invite link: bad region '" + std::string(region) + "'");
    // The longest result is 17 + 7 + 32 + 8 + 32 = 96 bytes, well under kMaxInviteLinkBytes. An
    // empty region still writes "&region=", which parses as a valid empty value.
    std::string link(kInviteLinkPrefix);
    link += "roomid=";
    link += roomName;
    link += "&region=";
    link += region;
    return link;
}

std::string ShareText(std::string_view link) { return std::string(kShareTextPrefix) + std::string(link); }

InviteLinkParse ParseInviteLink(std::string_view link) {
    InviteLinkParse r;
    if (link.size() > kMaxInviteLinkBytes) {
        r.error = "the link is too long";
        return r;
    }
    std::string_view rest;
    constexpr std::string_view kSlashed = "swingshot://play/?";
    if (link.substr(0, kInviteLinkPrefix.size()) == kInviteLinkPrefix) {
        rest = link.substr(kInviteLinkPrefix.size());
    } else if (link.substr(0, kSlashed.size()) == kSlashed) {
        rest = link.substr(kSlashed.size());
    } else {
        r.error = "this is not a Swingshot invite link";
        return r;
    }
    // Caught here for the clearer message; the loop would report a part without a value.
    if (rest.empty()) r.error = "the link names no room";
    while (r.ok()) {
        const size_t amp = rest.find('&');
        // With no "&" left, `amp` is npos and the piece is all of `rest`. A trailing "&" leaves an
        // empty last piece, so "roomid=ab&" is refused.
        r.error = TakeParameter(rest.substr(0, amp), r.query);
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    if (r.ok() && !r.query.count("roomid")) r.error = "the link names no room";
    // Parts read before the error are already stored: "roomid=ab&x=1" holds the room until this
    // clears it.
    if (!r.ok()) r.query.clear();
    return r;
}

std::string GetTrimmedRegionCode(std::string_view regionCode) {
    // Without a "/", find gives npos and substr keeps everything: "eu/a" gives "eu", and "eu"
    // stays "eu".
    return std::string(regionCode.substr(0, regionCode.find('/')));
}

bool InSameRegion(std::string_view linkRegion, std::string_view currentRegion) {
    return linkRegion.empty() || GetTrimmedRegionCode(linkRegion) == GetTrimmedRegionCode(currentRegion);
}

std::string RegionToConnect(std::string_view linkRegion, const std::map<std::string, std::string>& knownRegions) {
    const std::string full(linkRegion);
    if (full.empty() || knownRegions.count(full)) return full;
    const std::string trimmed = GetTrimmedRegionCode(full);
    // For "eu/a", a known "eu" gives "eu"; with neither known the result is "eu/a" again.
    return knownRegions.count(trimmed) ? trimmed : full;
}

}  // namespace swingshot

/*
 * Turns a claim into a text ticket and back: eight fields joined by '~', followed by a keyed hash
 * of that text. Sign and Verify compute the hash through the same Mac, so a ticket is accepted
 * only where the same secret is held. The secret is the only state and does not change after
 * construction.
 */
#include "server/RegionTicket.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace rooms {

namespace {

constexpr char kSeparator = '~';
constexpr const char* kTicketVersion = "t1";
constexpr size_t kMinSecretBytes = 16;

// Empty fields are kept, so "a~~b" gives three parts. The views point into the argument's buffer,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = s.find(kSeparator);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

template <typename T>
bool ToNumber(std::string_view s, T& out) {
    return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc() && !s.empty();
}

}  // namespace

RegionTicket::RegionTicket(std::string secret) : secret_(std::move(secret)) {
    if (secret_.size() < kMinSecretBytes) throw std::runtime_error("the region secret is shorter than 16 bytes");
}

// Returns lowercase hex, high nibble first: byte 0xa7 becomes "a7", and the 32-byte digest 64
// characters. Hex never contains '~', so Verify can find the hash after the last separator.
std::string RegionTicket::Mac(std::string_view payload) const {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
              reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), out, &len)) {
        throw std::runtime_error("HMAC-SHA-256 failed");
    }
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned int i = 0; i < len; ++i) {
        s += hex[out[i] >> 4];
        s += hex[out[i] & 15];
    }
    return s;
}

// Field order must match the indexes in Verify. No field may contain '~', since it would add a
// part and Verify accepts exactly eight.
std::string RegionTicket::Sign(const TicketClaim& c) const {
    const std::string sep(1, kSeparator);
    const std::string payload = std::string(kTicketVersion) + sep + c.node + sep + c.room + sep + c.op + sep +
                                std::to_string(c.maxPlayers) + sep + (c.visible ? "1" : "0") + sep +
                                std::to_string(c.expiresMs) + sep + c.nonce;
    return payload + sep + Mac(payload);
}

std::optional<TicketClaim> RegionTicket::Verify(std::string_view ticket, int64_t nowMs, std::string& why) const {
    const size_t last = ticket.rfind(kSeparator);
    if (last == std::string_view::npos) {
        why = "not a ticket";
        return std::nullopt;
    }
    const std::string_view payload = ticket.substr(0, last);
    const std::string expected = Mac(payload);
    const std::string_view given = ticket.substr(last + 1);
    // Lengths are compared first because CRYPTO_memcmp reads expected.size() bytes from both
    // sides; its running time does not reveal where they differ.
    if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0) {
        why = "the ticket's signature does not hold";
        return std::nullopt;
    }
    // Parsing starts only after the hash matched.
    const auto parts = Split(payload);
    TicketClaim c;
    if (parts.size() != 8 || parts[0] != kTicketVersion || !ToNumber(parts[4], c.maxPlayers) ||
        !ToNumber(parts[6], c.expiresMs)) {
        why = "malformed ticket";
        return std::nullopt;
    }
    c.node = parts[1];
    c.room = parts[2];
    c.op = parts[3];
    c.visible = parts[5] == "1";
    c.nonce = parts[7];
    // A ticket expiring at exactly nowMs is already refused.
    if (c.expiresMs <= nowMs) {
        why = "the ticket has expired";
        return std::nullopt;
    }
    return c;
}

std::string ReadRegionSecret(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the region secret file '" + path + "'");
    std::string line;
    // The line is not trimmed, so trailing spaces become part of the key. An empty file leaves it
    // empty and throws below.
    std::getline(in, line);
    if (line.size() < kMinSecretBytes) {
        throw std::runtime_error("the region secret in '" + path + "' is shorter than 16 bytes");
    }
    return line;
}

}  // namespace rooms

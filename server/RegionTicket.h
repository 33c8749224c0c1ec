#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rooms {

/// What a redirect's ticket lets its holder do on the node it names.
struct TicketClaim {
    /// The node that must honour it.
    std::string node;
    std::string room;
    /// The request it answers: "joinRandom" or "joinOrCreate".
    std::string op;
    int maxPlayers = 2;
    bool visible = true;
    /// Wall-clock expiry, ms since the epoch (the nodes' clocks must agree within the lifetime).
    int64_t expiresMs = 0;
    /// Random and single-use; also the id of the seat reserved in the directory.
    std::string nonce;
};

/// Signs and checks tickets with the region's shared secret (HMAC-SHA-256). The secret is never
/// logged; a ticket says nothing secret itself.
class RegionTicket {
public:
    /// Throws std::runtime_error on an empty secret.
    explicit RegionTicket(std::string secret);
    std::string Sign(const TicketClaim& claim) const;
    /// The claim when the signature holds and the ticket has not expired; `why` says otherwise.
    std::optional<TicketClaim> Verify(std::string_view ticket, int64_t nowMs, std::string& why) const;

private:
    std::string Mac(std::string_view payload) const;
    std::string secret_;
};

/// Reads the region's secret from a file (its first line, at least 16 bytes).
std::string ReadRegionSecret(const std::string& path);

}  // namespace rooms

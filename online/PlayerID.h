#pragma once
#include <string>

namespace swingshot {

/// The device's player identity: a random 128-bit GUID in standard Base64 (24 characters),
/// created once and kept under the preferences key "playerID". Every room the player joins
/// carries it as the player property "playerID". Process-wide; main thread only.
class PlayerID {
public:
    PlayerID() = delete;

    /// The identity cached for this process; empty until GetID or SetID has run.
    static inline std::string playerID;

    /// The identity, loading it from the store (or creating and storing one) on first use.
    static const std::string& GetID();
    /// Loads the identity from the store, creating and storing one when none is stored.
    static void SetID();

private:
    static void SetNewID();
};

}  // namespace swingshot

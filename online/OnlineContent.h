#pragma once
#include <filesystem>
#include <string>

namespace swingshot {

/// The online kit's tunables, read from assets/online.json: the settings of LobbycraftManager,
/// the waits of the start-up connection and of matchmaking, and the connection monitor's budget.
/// Load checks every field and throws std::runtime_error naming the file and the field.
struct OnlineContent {
    std::string gameVersion;
    int maxPlayers = 2;
    std::string gameSceneName, mainMenuSceneName, connectionSceneName, gameOverSceneName;
    /// Seconds before the start-up connection shows its error notice.
    float startupMaxWaitTime = 5;
    /// Seconds of matchmaking before a bot is played.
    float matchmakingMaxWaitTime = 15;
    /// Seconds between a match found and the load of the game scene.
    float matchFoundDelay = 2;
    /// Seconds each side of a match may be away before it is given up, once per match.
    float rejoinBudget = 10;
    bool shouldTryToReconnect = true;

    static OnlineContent Load(const std::filesystem::path& file);
    /// The shipped content (assets/online.json), read once.
    static const OnlineContent& Default();
};

}  // namespace swingshot

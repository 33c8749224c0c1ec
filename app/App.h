#pragma once
#include <filesystem>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace swingshot {

/// Name of the start-up scene, which decides where the app goes first.
inline constexpr const char* kSetupSceneName = "SetupScene";

/// Exit status of a copy started on a data folder another running copy uses.
inline constexpr int kExitAlreadyRunning = 3;

/// Runs the game with parsed options; returns the process exit code. A second copy on the same
/// data folder says so and exits with kExitAlreadyRunning.
int RunApp(const CommandLine& options);
/// The preferences/analytics directory: --data-dir, else $XDG_DATA_HOME/swingshot, else
/// ~/.local/share/swingshot.
std::filesystem::path ResolveDataDir(const std::string& flag);
/// Registers every scene of the game with the engine.
void RegisterScenes(engine::Engine& engine);

}  // namespace swingshot

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace swingshot {

/// The `swingshot` executable's options. Tools and checks rely on these names; keep them stable.
struct CommandLine {
    bool help = false;
    bool headless = false;
    /// Play a whole match of bots headless and print its JSON lines.
    bool match = false;
    std::string scene;
    std::optional<uint64_t> seed;
    std::optional<uint64_t> frames;
    std::string dataDir;
    std::string screenshot;
    /// host:port of the room server for online play; empty: SWINGSHOT_ROOMS_REGIONS, else 127.0.0.1:7350.
    std::string rooms;
    /// An invite link ("swingshot://play?..."), as the desktop's URL handler passes it. The game
    /// reads it strictly once running; here it only has to look like one of ours.
    std::string link;
};

struct CommandLineResult {
    CommandLine options;
    /// Empty when the arguments were valid.
    std::string error;
};

/// Parses argv (without the program name). Unknown flags, missing or bad values give an error.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
/// The --help text.
std::string CommandLineUsage();
/// Checks that the places the options write to can be written, before anything runs: --data-dir
/// (created when missing) and --screenshot (its folder must exist). The error names the flag and
/// the reason; empty when both are fine. Bad values like these exit with status 2, as any bad value.
std::string CheckWritablePaths(const CommandLine& options);

}  // namespace swingshot

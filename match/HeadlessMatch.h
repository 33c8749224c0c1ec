#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace swingshot {

/// The outcome of one headless bot match.
struct HeadlessMatchResult {
    /// One JSON object per line, in the order they are printed.
    std::vector<std::string> lines;
    /// Game-clock seconds, frames and main-world physics steps the match took.
    double gameSeconds = 0;
    uint64_t frames = 0;
    uint64_t physicsSteps = 0;
};

/// Plays a whole match of eight bots (the local golfer driven by the bot logic too) in the
/// engine's "GameScene", from Play to the winner, and reports it as JSON lines:
///   {"type":"round","round":R,"ranking":[{"golfer":I,"name":N,"points":P},...]}  (best first)
///   {"type":"elimination","round":R,"golfer":I,"name":N,"place":K}
///   {"type":"summary","winner":N,"winnerGolfer":I,"places":[{"golfer":I,"name":N,"place":K},...],
///    "gameSeconds":S,"frames":F,"physicsSteps":T,"course":C}
/// Rounds count from 1; golfers are numbered in scene order from 0 (0 is the local golfer).
/// Keys and their order are stable: tools read them. Throws std::runtime_error when the match
/// has not ended after `maxFrames` frames.
/// `onFrame`, when given, runs after every frame of the match (tests watch the match with it).
HeadlessMatchResult PlayHeadlessMatch(engine::Engine& engine, uint64_t maxFrames = 60ull * 60 * 30,
                                      const std::function<void()>& onFrame = {});

/// How long a finished run waits for a store that another program holds before it exits.
inline constexpr double kExitWaitSeconds = 10;

/// `swingshot --headless --match`: plays a match with `seed` (and the preferences store in
/// `dataDir`, in memory when empty) and prints its lines to `out`. Returns the exit code.
int RunHeadlessMatch(uint64_t seed, const std::string& dataDir, std::ostream& out);

}  // namespace swingshot

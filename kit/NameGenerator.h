#pragma once
#include <string>

namespace swingshot {

/// Random player names: the golfers' name plates, the bot opponent and matchmaking's cycling
/// opponent displays, and the default nickname of a new profile. Stateless: a name is a pure
/// function of its seed; the seedless operations draw the seed from engine::Random::Global().
/// Main thread only (the global generator is not thread-safe).
class NameGenerator {
public:
    NameGenerator() = delete;

    /// A name for a seed drawn uniformly from [1, 100000] (both ends included).
    static std::string GetRandomName();
    /// GetRandomName() with ASCII letters in upper case (the Chinese parts have no case).
    static std::string GetRandomNameUpper();
    /// GetRandomName() with ASCII letters in lower case.
    static std::string GetRandomNameLower();
    /// The default nickname for a seed drawn from the integers 10000..99998.
    static std::string GetDefaultName();
    /// "你" followed by trunc(seed) mod 100000 in decimal. Throws std::invalid_argument for a seed
    /// that is not finite or does not fit a 32-bit integer.
    static std::string GetDefaultName(float seed);
    /// The name the seed stands for; the same seed always yields the same name. The seedless
    /// operation draws seeds in [1, 100000]; other seeds work as long as every product in the
    /// table fits a 32-bit integer, else std::invalid_argument is thrown.
    static std::string GetRandomName(float seed);
};

}  // namespace swingshot

/*
 * Turns the argument list into a CommandLine and decides whether the options make sense before the
 * game starts. ParseCommandLine reads the arguments left to right, stops at the first bad one, and
 * checks combinations of options only once each has parsed. CheckWritablePaths is a separate step
 * because it touches the disk: it may create the data folder and writes short-lived probe files.
 * Both report failure as text, and an empty string means success.
 */
#include "app/CommandLine.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace swingshot {

namespace {
constexpr const char* kLinkScheme = "swingshot:";
// Far above any real link; keeps a pasted page of text out of the hand-over to a running copy.
constexpr size_t kMaxLinkArgBytes = 1024;

// Accepts digits only and requires the whole text to be used: "12x" stops from_chars before `end`
// and fails, and a number above the 64-bit range fails through `ec`.
bool ParseCount(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::string CommandLineUsage() {
    return "usage: swingshot [options]\n"
           "  --help               show this text and exit\n"
           "  --headless           run without a window\n"
           "  --match              with --headless: play a whole match of bots and print JSON lines;\n"
           "                       the seed chooses the course and everything else (no --frames or --scene)\n"
           "  --scene NAME         start in scene NAME instead of the start-up scene\n"
           "  --seed N             seed the random generator (default 1)\n"
           "  --frames N           stop after N frames\n"
           "  --data-dir DIR       keep the preferences store and analytics file in DIR\n"
           "  --screenshot FILE    with a window: write the last frame to FILE as PNG before exiting\n"
           "  --rooms HOST:PORT    the room server for online play (default: SWINGSHOT_ROOMS_REGIONS,\n"
           "                       else 127.0.0.1:7350, the server scripts/rooms.sh starts)\n"
           "  swingshot://play?... an invite link: join the friend's private room; when a copy is already\n"
           "                       running on the data folder, the link is handed to it and this copy ends\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    CommandLine& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value. One that starts with "--" is refused, so
        // "--scene --seed 5" reports a missing scene name instead of loading a scene called
        // "--seed".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = a + " needs a value";
                return false;
            }
            // Advancing `i` here keeps the main loop from reading the value as an option of its
            // own. `a` still refers to the option's name, so later error texts stay right.
            out = args[++i];
            return true;
        };
        // Builds on `value`, so a missing number and a malformed one give different errors.
        // "--seed -5" gets past `value`, which looks for two dashes, and is refused by ParseCount.
        auto count = [&](std::optional<uint64_t>& out) {
            std::string text;
            if (!value(text)) return false;
            uint64_t n = 0;
            if (!ParseCount(text, n)) {
                r.error = a + " needs a non-negative whole number, not '" + text + "'";
                return false;
            }
            out = n;
            return true;
        };
        bool ok = true;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--match") o.match = true;
        else if (a == "--scene") ok = value(o.scene);
        else if (a == "--seed") ok = count(o.seed);
        else if (a == "--frames") ok = count(o.frames);
        else if (a == "--data-dir") ok = value(o.dataDir);
        else if (a == "--screenshot") ok = value(o.screenshot);
        else if (a == "--rooms") ok = value(o.rooms);
        else if (a.rfind(kLinkScheme, 0) == 0) {
            // A second link is an error rather than a silent replacement of the first. Only the
            // scheme prefix and the length are checked here.
            if (!o.link.empty()) {
                r.error = "give at most one invite link";
                ok = false;
            } else if (a.size() > kMaxLinkArgBytes) {
                r.error = "the invite link is too long";
                ok = false;
            } else {
                o.link = a;
            }
        } else {
            r.error = "unknown option '" + a + "'";
            ok = false;
        }
        // The first error ends parsing, so later arguments cannot overwrite its text. The options
        // filled in so far are returned with it and should not be used.
        if (!ok) return r;
    }
    // These rules need the complete set of options, since flags may come in any order: "--match
    // --headless" and "--headless --match" are both fine. The chain reports the first rule broken.
    // For --rooms it checks only that a colon is there and is neither first nor last, so ":7350"
    // and "host:" are refused.
    if (o.match && !o.link.empty()) r.error = "--match plays bots only; it takes no invite link";
    else if (o.match && !o.headless) r.error = "--match needs --headless";
    else if (o.match && (o.frames || !o.scene.empty()))
        r.error = "--match plays a whole match from Play to its winner; it takes no --frames or --scene";
    else if (!o.screenshot.empty() && o.headless) r.error = "--screenshot needs a window; drop --headless";
    else if (o.scene.find_first_of("/\\") != std::string::npos) r.error = "--scene takes a scene name, not a path";
    else if (!o.rooms.empty() && (o.rooms.find(':') == std::string::npos || o.rooms.front() == ':' || o.rooms.back() == ':'))
        r.error = "--rooms takes host:port, not '" + o.rooms + "'";
    return r;
}

namespace {
/// Creates a file in `dir` and removes it again: the only sure test of writing (root passes every
/// permission check, a read-only mount passes none).
std::string ProbeFolder(const std::filesystem::path& dir) {
    // The process id in the name keeps two copies that probe the same folder at once from removing
    // each other's file.
    const std::filesystem::path probe = dir / (".swingshot-write-test-" + std::to_string(::getpid()));
    std::ofstream out(probe);
    // The reason is read from errno straight after the failed open, before another call can change
    // it.
    if (!out) return std::strerror(errno);
    out.close();
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return {};
}
}  // namespace

// An unset option is skipped, so the default data folder is not probed here.
std::string CheckWritablePaths(const CommandLine& o) {
    std::error_code ec;
    if (!o.dataDir.empty()) {
        const std::filesystem::path dir(o.dataDir);
        std::filesystem::create_directories(dir, ec);
        if (ec) return "--data-dir " + o.dataDir + " cannot be made: " + ec.message();
        if (!std::filesystem::is_directory(dir, ec)) return "--data-dir " + o.dataDir + " is not a folder";
        if (const std::string why = ProbeFolder(dir); !why.empty()) {
            return "--data-dir " + o.dataDir + " cannot be written: " + why;
        }
    }
    if (!o.screenshot.empty()) {
        const std::filesystem::path file(o.screenshot);
        // A bare name such as "shot.png" has no parent path, so the current folder is tested;
        // "out/shot.png" tests "out".
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        if (!std::filesystem::is_directory(folder, ec)) {
            return "--screenshot " + o.screenshot + ": the folder " + folder.string() + " does not exist";
        }
        // The probe only proves that the folder takes new files, so a target that is itself a
        // folder has to be caught separately.
        if (std::filesystem::is_directory(file, ec)) return "--screenshot " + o.screenshot + " is a folder";
        if (const std::string why = ProbeFolder(folder); !why.empty()) {
            return "--screenshot " + o.screenshot + " cannot be written: " + why;
        }
    }
    return {};
}

}  // namespace swingshot

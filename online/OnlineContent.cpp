/*
 * Turns a JSON file into a checked settings struct. Load parses the file and pulls each field
 * through Reader, whose getters throw on the first missing or unfit value, so a caller gets either
 * a complete struct or an exception.
 */
#include "online/OnlineContent.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "kit/Assets.h"

namespace swingshot {

namespace {
using Json = nlohmann::json;

struct Reader {
    std::filesystem::path file;
    Json root;

    [[noreturn]] void Fail(const std::string& field, const std::string& why) const {
        throw std::runtime_error(file.string() + ": " + field + " " + why);
    }
    // Walks a dotted path one key at a time: "scenes.game" looks up "scenes" in the root, then
    // "game" inside it. A step into something that is not an object fails like a missing key, and
    // the error names the whole path. The result points into root, so it is valid only while the
    // Reader lives.
    const Json& At(const std::string& path) const {
        const Json* j = &root;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t dot = path.find('.', start);
            const std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (!j->is_object() || !j->contains(key)) Fail(path, "is missing");
            j = &(*j)[key];
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return *j;
    }
    std::string Text(const std::string& path) const {
        const Json& j = At(path);
        if (!j.is_string() || j.get<std::string>().empty()) Fail(path, "must be a non-empty text");
        return j.get<std::string>();
    }
    float Seconds(const std::string& path) const {
        const Json& j = At(path);
        // Zero is refused and 3600 is the largest value accepted.
        if (!j.is_number() || j.get<double>() <= 0 || j.get<double>() > 3600) Fail(path, "must be seconds above 0");
        return j.get<float>();
    }
};
}  // namespace

OnlineContent OnlineContent::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    // With exceptions off, bad syntax yields a discarded value, so the next line can report it
    // with the file's name.
    Reader r{file, Json::parse(in, nullptr, false)};
    if (r.root.is_discarded() || !r.root.is_object()) r.Fail("the file", "is not a JSON object");
    OnlineContent c;
    c.gameVersion = r.Text("gameVersion");
    const Json& players = r.At("maxPlayers");
    if (!players.is_number_integer() || players.get<int>() < 2 || players.get<int>() > 16) {
        r.Fail("maxPlayers", "must be a whole number from 2 to 16");
    }
    c.maxPlayers = players.get<int>();
    c.gameSceneName = r.Text("scenes.game");
    c.mainMenuSceneName = r.Text("scenes.mainMenu");
    c.connectionSceneName = r.Text("scenes.connection");
    c.gameOverSceneName = r.Text("scenes.gameOver");
    c.startupMaxWaitTime = r.Seconds("startupConnection.maxWaitTime");
    c.matchmakingMaxWaitTime = r.Seconds("matchmaking.maxWaitTime");
    c.matchFoundDelay = r.Seconds("matchmaking.matchFoundDelay");
    c.rejoinBudget = r.Seconds("connectionMonitor.rejoinBudget");
    const Json& retry = r.At("connectionMonitor.shouldTryToReconnect");
    if (!retry.is_boolean()) r.Fail("connectionMonitor.shouldTryToReconnect", "must be true or false");
    c.shouldTryToReconnect = retry.get<bool>();
    return c;
}

const OnlineContent& OnlineContent::Default() {
    // The static is initialised on the first call. If Load throws, nothing is kept and the next
    // call reads the file again.
    static const OnlineContent content = Load(AssetsDir() / "online.json");
    return content;
}

}  // namespace swingshot

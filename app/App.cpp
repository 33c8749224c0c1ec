#include "app/App.h"

#include <cstdlib>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "match/HeadlessMatch.h"

namespace swingshot {

std::filesystem::path ResolveDataDir(const std::string& flag) {
    if (!flag.empty()) return flag;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "swingshot";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "swingshot";
    }
    return std::filesystem::current_path() / "swingshot-data";
}

int RunApp(const CommandLine& options) {
    if (!options.headless) {
        std::cerr << "swingshot: this build has no window layer yet; run with --headless\n";
        return 2;
    }
    if (options.match) {
        try {
            // A bot match leaves the player's own record alone unless a data directory is named.
            return RunHeadlessMatch(options.seed.value_or(1), options.dataDir, std::cout);
        } catch (const std::exception& e) {
            std::cerr << "swingshot: " << e.what() << "\n";
            return 1;
        }
    }
    try {
        engine::Engine eng(engine::EngineConfig{options.seed.value_or(1), ResolveDataDir(options.dataDir)});
        RegisterScenes(eng);
        const std::string start = options.scene.empty() ? kSetupSceneName : options.scene;
        if (!eng.scenes().IsRegistered(start)) {
            std::cerr << "swingshot: no scene named '" << start << "'\n";
            return 2;
        }
        eng.scenes().LoadScene(start);
        const uint64_t limit = options.frames.value_or(UINT64_MAX);
        for (uint64_t f = 0; f < limit && !eng.quitRequested(); ++f) {
            eng.Step(1.0f / static_cast<float>(eng.clock().targetFrameRate));
        }
        return eng.exitCode();
    } catch (const std::exception& e) {
        std::cerr << "swingshot: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace swingshot

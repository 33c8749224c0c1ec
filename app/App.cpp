#include "app/App.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/loop/FreedMemoryModule.h"
#include "engine/platform/PlatformModule.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/DataDirLock.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderModule.h"
#include "engine/netclient/NetworkRoomService.h"
#include "app/LinkHandling.h"
#include "kit/AmbientRestFile.h"
#include "kit/Assets.h"
#include "engine/ui/UiEventModule.h"
#include "match/HeadlessMatch.h"
#include "match/PauseMenu.h"

namespace swingshot {

std::filesystem::path ResolveDataDir(const std::string& flag) {
    if (!flag.empty()) return flag;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "swingshot";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "swingshot";
    }
    return std::filesystem::current_path() / "swingshot-data";
}

namespace {

void ReportAlreadyRunning(const std::filesystem::path& dir, const std::string& holder) {
    std::cerr << "swingshot: another copy of Swingshot (" << holder << ") is already running on the data folder "
              << dir.string() << "; close it first, or start this copy with its own --data-dir DIR\n";
}

/// The lock that keeps a second copy off `dir`, or null (with the reason printed) when another
/// copy holds it.
std::unique_ptr<engine::DataDirLock> LockDataDir(const std::filesystem::path& dir) {
    std::string holder;
    std::unique_ptr<engine::DataDirLock> lock = engine::DataDirLock::TryAcquire(dir, holder);
    if (!lock) ReportAlreadyRunning(dir, holder);
    return lock;
}

int RunHeadless(engine::Engine& eng, const CommandLine& options) {
    const uint64_t limit = options.frames.value_or(UINT64_MAX);
    for (uint64_t f = 0; f < limit && !eng.quitRequested(); ++f) {
        eng.Step(1.0f / static_cast<float>(eng.clock().targetFrameRate));
    }
    return eng.exitCode();
}

int RunWindowed(engine::Engine& eng, const CommandLine& options) {
    auto& platform = eng.AddModule(std::make_unique<engine::PlatformModule>(eng));
    eng.AddModule(std::make_unique<engine::UiEventModule>(eng));
    eng.AddModule(std::make_unique<engine::AudioModule>(eng));
    eng.AddModule(std::make_unique<engine::FreedMemoryModule>());
    engine::RenderSurface surface;
    surface.drawableSize = [&platform](int& w, int& h) { platform.DrawableSize(w, h); };
    surface.present = [&platform] { platform.SwapBuffers(); };
    surface.gles = platform.gles();
    surface.keepAlive = platform.KeepAlive();
    auto& render = eng.AddModule(std::make_unique<engine::RenderModule>(eng, std::move(surface)));
    engine::Log::Info("renderer: " + render.renderer().DescribeContext());

    using Clock = std::chrono::steady_clock;
    // A run with a frame count is a recording: every frame advances exactly one target step so
    // screenshots come out the same on fast and slow machines.
    const bool fixedSteps = options.frames.has_value();
    const uint64_t limit = options.frames.value_or(UINT64_MAX);
    const bool wantShot = !options.screenshot.empty();
    // A recording shows the screen as a player who is around sees it: it never rests.
    if (!fixedSteps) eng.ambientRest().Configure(LoadAmbientRestSettings(AssetsDir() / "screen.json"));
    auto last = Clock::now();
    for (uint64_t f = 0; f < limit && !eng.quitRequested(); ++f) {
        const int fps = std::max(eng.clock().targetFrameRate, 1);
        const auto frameLength = std::chrono::duration<double>(1.0 / fps);
        // Keep the last drawn frame: a quit from inside the game must still leave a screenshot.
        if (wantShot) render.RequestCapture();
        const auto now = Clock::now();
        const float dt = fixedSteps ? 1.0f / static_cast<float>(fps)
                                    : static_cast<float>(std::chrono::duration<double>(now - last).count());
        last = now;
        eng.Step(dt);
        // In a match the pause menu owns Escape (and asks before a running match is given up).
        if (engine::Input::KeyPressed(engine::Key::Escape) && !PauseMenu::Instance) eng.Quit(0);
        const double wait = eng.FrameWaitSeconds(frameLength.count(), render.lastFrameDrawn());
        const auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
        // At rest the loop sleeps on the event queue until the next timer is due, so the first
        // touch, or a message from the server, wakes it at once.
        if (eng.ambientRest().SleepsOnEvents(render.lastFrameDrawn())) {
            platform.WaitForEvents(std::chrono::duration<double>(next - Clock::now()).count(),
                                   eng.roomService().ReadableDescriptor());
        } else if (Clock::now() < next) {
            std::this_thread::sleep_until(next);
        }
    }
    if (wantShot) {
        if (render.capturedPixels().empty()) throw std::runtime_error("no frame was drawn; nothing to write to " + options.screenshot);
        engine::PngFile::Write(options.screenshot, render.capturedWidth(), render.capturedHeight(),
                               render.capturedPixels());
        engine::Log::Info("screenshot: " + options.screenshot + " (" + std::to_string(render.capturedWidth()) + "x" +
                          std::to_string(render.capturedHeight()) + ")");
    }
    return eng.exitCode();
}

}  // namespace

int RunApp(const CommandLine& options) {
    if (options.match) {
        try {
            // A bot match leaves the player's own record alone unless a data directory is named.
            std::unique_ptr<engine::DataDirLock> lock;
            if (!options.dataDir.empty()) {
                lock = LockDataDir(options.dataDir);
                if (!lock) return kExitAlreadyRunning;
            }
            return RunHeadlessMatch(options.seed.value_or(1), options.dataDir, std::cout);
        } catch (const std::exception& e) {
            std::cerr << "swingshot: " << e.what() << "\n";
            return 1;
        }
    }
    try {
        const std::filesystem::path dataDir = ResolveDataDir(options.dataDir);
        std::string holder;
        const std::unique_ptr<engine::DataDirLock> lock = engine::DataDirLock::TryAcquire(dataDir, holder);
        // An invite opened while the game runs belongs to the running copy, not to a second window.
        if (!lock && !options.link.empty()) return HandLinkToRunningCopy(dataDir, holder, options.link);
        if (!lock) {
            ReportAlreadyRunning(dataDir, holder);
            return kExitAlreadyRunning;
        }
        engine::Engine eng(engine::EngineConfig{options.seed.value_or(1), dataDir, options.headless});
        // Online play goes to the room servers of SWINGSHOT_ROOMS_REGIONS (see docs/protocol.md).
        engine::RoomServiceSettings rooms = engine::RoomServiceSettings::FromEnvironment();
        if (!options.rooms.empty()) rooms.regionAddresses = {{rooms.EffectiveRegion(), options.rooms}};
        eng.SetRoomService(std::make_unique<engine::NetworkRoomService>(std::move(rooms)));
        RegisterScenes(eng);
        const std::string start = options.scene.empty() ? kSetupSceneName : options.scene;
        if (!eng.scenes().IsRegistered(start)) {
            std::cerr << "swingshot: no scene named '" << start << "'\n";
            return 2;
        }
        eng.scenes().LoadScene(start);
        StartLinkHandling(eng, *lock, options.link);
        const int code = options.headless ? RunHeadless(eng, options) : RunWindowed(eng, options);
        eng.prefs().FlushBeforeExit(kExitWaitSeconds);
        return code;
    } catch (const std::exception& e) {
        std::cerr << "swingshot: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace swingshot

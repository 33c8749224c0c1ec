// Frame time of a match in progress in a 540x960 window: one minute of play after Play, every
// golfer driven by the bot logic. Prints the median and 99th percentile of the whole frame, the
// frame rate and CPU time per frame, how much of it is drawing (GPU finish included) and how much
// the game's logic and the rest; then the draws, triangles and share of each pass (timed apart
// over a few more seconds), the cost of the still start menu (paced at 60 Hz like the game's
// loop; compare its CPU-ms per second with the match's) as it runs, with an idle cap, and left
// alone until it rests (with how late a timer is served there), and the process's memory.
// Run under xvfb-run -a -s "-screen 0 540x960x24", or with SDL_VIDEODRIVER=offscreen;
// the first argument sets the multisample count (0 for none; default: what the game's window asks
// for), the second the seconds of play measured (default 60), the third the seconds the menu and
// is measured left alone once at rest (default 20).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/loop/FreedMemoryModule.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiEventModule.h"
#include "kit/AmbientRestFile.h"
#include "kit/Assets.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/RoundManager.h"

namespace {

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

double CpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Resident and peak resident memory of this process, MB, split into anonymous pages (the heap,
/// thread stacks, the driver's buffers), file pages (mapped code: libLLVM alone is tens of MB) and
/// shared memory (the X image); then what malloc holds in use and free but not returned.
void PrintMemory(const char* when) {
    std::ifstream status("/proc/self/status");
    std::string line;
    double rss = 0, peak = 0, anon = 0, file = 0, shmem = 0;
    const auto field = [&line](const char* name, double& out) {
        if (line.rfind(name, 0) == 0) out = std::atof(line.c_str() + std::strlen(name)) / 1024.0;
    };
    while (std::getline(status, line)) {
        field("VmRSS:", rss);
        field("VmHWM:", peak);
        field("RssAnon:", anon);
        field("RssFile:", file);
        field("RssShmem:", shmem);
    }
    const struct mallinfo2 heap = mallinfo2();
    std::printf("memory %s: %.0f MB resident, %.0f MB peak (anonymous %.0f, files %.0f, shared %.0f; "
                "malloc in use %.0f, free %.0f)\n",
                when, rss, peak, anon, file, shmem, static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20),
                static_cast<double>(heap.fordblks) / (1 << 20));
}

struct Run {
    std::vector<double> total, draw;
    double wallMs = 0, cpuMs = 0;
};

/// A routine that waits a fixed real time over and over and notes how late the loop served each
/// wait that ended while the screen rested (a player's timer on a screen left alone).
class TimerProbe : public engine::Component {
public:
    static constexpr float kWaitSeconds = 0.237f;  // out of step with the resting rate's 1/10 s
    void Start() override { StartRoutine(Probe()); }
    const std::vector<double>& lateMs() const { return lateMs_; }

private:
    engine::Routine Probe() {
        const engine::Clock& clock = engine::Engine::Current().clock();
        for (;;) {
            const double due = clock.unscaledTime + kWaitSeconds;
            co_await engine::WaitRealSeconds(kWaitSeconds);
            if (engine::Engine::Current().ambientRest().resting()) lateMs_.push_back((clock.unscaledTime - due) * 1e3);
        }
    }
    std::vector<double> lateMs_;
};

/// `frames` frames of 1/60 s; `paced` sleeps out the rest of each 1/60 s as the game's loop does.
Run Measure(engine::Engine& eng, engine::RenderModule& render, int frames, bool paced = false) {
    using Clock = std::chrono::steady_clock;
    Run r;
    const double cpu0 = CpuMilliseconds();
    const auto start = Clock::now();
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        eng.Step(1.0f / 60.0f);
        r.total.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        r.draw.push_back(render.lastDrawMilliseconds());
        if (paced) std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
    }
    r.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    r.cpuMs = CpuMilliseconds() - cpu0;
    return r;
}

/// The start menu left alone, stepped as the game's windowed loop steps it: awake, frames of real
/// time paced to 60 a second; at rest with nothing drawn, asleep on the event queue for the resting
/// rate's wait. Runs `settleSeconds` first (the quiet time runs out), then measures `seconds`.
Run MeasureLeftAlone(engine::Engine& eng, engine::RenderModule& render, engine::PlatformModule& platform,
                     double settleSeconds, double seconds) {
    using Clock = std::chrono::steady_clock;
    const double frame = 1.0 / 60.0;
    auto last = Clock::now();
    const auto loop = [&](double forSeconds, Run* r) {
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(forSeconds));
        while (Clock::now() < end) {
            const auto t0 = Clock::now();
            eng.Step(static_cast<float>(std::chrono::duration<double>(t0 - last).count()));
            last = t0;
            if (r) {
                r->total.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                r->draw.push_back(render.lastDrawMilliseconds());
            }
            const double wait = eng.FrameWaitSeconds(frame, render.lastFrameDrawn());
            const auto next = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
            if (eng.ambientRest().SleepsOnEvents(render.lastFrameDrawn())) {
                platform.WaitForEvents(std::chrono::duration<double>(next - Clock::now()).count());
            } else {
                std::this_thread::sleep_until(next);
            }
        }
    };
    loop(settleSeconds, nullptr);
    Run r;
    const double cpu0 = CpuMilliseconds();
    const auto start = Clock::now();
    loop(seconds, &r);
    r.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    r.cpuMs = CpuMilliseconds() - cpu0;
    return r;
}

void PrintRate(const char* what, const Run& r) {
    const double n = static_cast<double>(r.total.size());
    std::printf("%s: %.1f fps, %.1f CPU-ms per frame, %.0f CPU-ms per second\n", what, 1000.0 * n / r.wallMs,
                r.cpuMs / n, 1000.0 * r.cpuMs / r.wallMs);
}

void PrintPasses(const engine::RenderStats& sum, int frames) {
    double ms = 0;
    for (const auto& p : sum.passes) ms += p.milliseconds;
    std::printf("%-12s %8s %10s %9s %7s\n", "pass", "draws", "triangles", "ms", "share");
    for (int i = 0; i < engine::kRenderPassCount; ++i) {
        const auto& p = sum.passes[i];
        std::printf("%-12s %8.0f %10.0f %9.2f %6.0f%%\n", engine::RenderPassName(static_cast<engine::RenderPass>(i)),
                    static_cast<double>(p.drawCalls) / frames, static_cast<double>(p.triangles) / frames,
                    p.milliseconds / frames, ms > 0 ? 100.0 * p.milliseconds / ms : 0.0);
    }
}

/// Each pass timed on its own (the GPU is waited for around every pass), summed over `frames`.
engine::RenderStats TimePasses(engine::Engine& eng, engine::GlRenderer& renderer, int frames) {
    renderer.timePasses = true;
    engine::RenderStats sum;
    for (int f = 0; f < frames; ++f) {
        eng.Step(1.0f / 60.0f);
        const auto& s = renderer.stats();
        for (int i = 0; i < engine::kRenderPassCount; ++i) {
            sum.passes[i].drawCalls += s.passes[i].drawCalls;
            sum.passes[i].triangles += s.passes[i].triangles;
            sum.passes[i].milliseconds += s.passes[i].milliseconds;
        }
    }
    renderer.timePasses = false;
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    const auto data = std::filesystem::temp_directory_path() / "swingshot-match-frame-bench";
    std::filesystem::remove_all(data);
    engine::Engine eng(engine::EngineConfig{7, data});
    engine::WindowSettings ws;
    ws.vsync = false;
    if (argc > 1 && std::atoi(argv[1]) >= 0) ws.samples = ws.softwareSamples = std::atoi(argv[1]);
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    const double restSeconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    auto& platform = eng.AddModule(std::make_unique<engine::PlatformModule>(eng, ws));
    eng.AddModule(std::make_unique<engine::UiEventModule>(eng));
    auto& freed = eng.AddModule(std::make_unique<engine::FreedMemoryModule>());
    engine::RenderSurface s;
    s.drawableSize = [&platform](int& w, int& h) { platform.DrawableSize(w, h); };
    s.present = [&platform] { platform.SwapBuffers(); };
    s.gles = platform.gles();
    s.keepAlive = platform.KeepAlive();
    auto& render = eng.AddModule(std::make_unique<engine::RenderModule>(eng, std::move(s)));
    render.finishEachFrame = true;
    swingshot::GameSceneOptions options;
    options.localGolferIsBot = true;
    swingshot::RegisterMatchScenes(eng, options);
    eng.scenes().LoadScene(swingshot::kGameSceneName);
    const float step = 1.0f / 60.0f;
    eng.RunFrames(90);
    PrintMemory("on the start menu");
    // The start menu over the course, before anyone has touched it, paced like the game's loop:
    // as it runs (its button pulses, the golfers idle), and with the idle cap a menu may ask for.
    const Run menu = Measure(eng, render, 300, true);
    render.idleFramesPerSecond = 4;
    const Run cappedMenu = Measure(eng, render, 300, true);
    render.idleFramesPerSecond = 0;
    // Left alone, as the game configures it, measured once it has come to rest (the settings
    // panel over it: bench/still_screen.sh, on the real game).
    const engine::AmbientRestSettings restSettings = swingshot::LoadAmbientRestSettings(swingshot::AssetsDir() / "screen.json");
    eng.ambientRest().Configure(restSettings);
    engine::GameObject& probeObject = eng.scenes().activeScene().CreateObject("TimerProbe");
    const TimerProbe& probe = probeObject.AddComponent<TimerProbe>();
    const Run aloneMenu = MeasureLeftAlone(eng, render, platform, restSettings.restAfterSeconds + 1, restSeconds);
    const std::vector<double> timerLateMs = probe.lateMs();
    engine::Destroy(&probeObject);
    eng.ambientRest().Configure({});
    swingshot::GameManager::Instance->Play();
    // Past the move-in: the round is running when the measurement starts.
    while (swingshot::GameManager::Instance->roundManager->state != swingshot::RoundManager::State::Shooting) eng.Step(step);
    eng.RunFrames(60);

    PrintMemory("at the first shot");
    const Run run = Measure(eng, render, seconds * 60);
    const std::vector<double>& total = run.total;
    const std::vector<double>& draw = run.draw;
    const double sumTotal = std::accumulate(total.begin(), total.end(), 0.0);
    const double sumDraw = std::accumulate(draw.begin(), draw.end(), 0.0);
    std::printf("renderer: %s\n", render.renderer().DescribeContext().c_str());
    std::printf("frames: %zu (%d s of game clock), %dx MSAA\n", total.size(), seconds, platform.samples());
    std::printf("frame time: median %.1f ms, p99 %.1f ms, mean %.1f ms\n", Percentile(total, 0.5), Percentile(total, 0.99),
                sumTotal / static_cast<double>(total.size()));
    PrintRate("match", run);
    std::printf("drawing (with GPU finish): median %.1f ms, p99 %.1f ms, %.0f%% of the frame time\n", Percentile(draw, 0.5),
                Percentile(draw, 0.99), 100.0 * sumDraw / sumTotal);
    std::vector<double> rest(total.size());
    for (size_t i = 0; i < total.size(); ++i) rest[i] = total[i] - draw[i];
    std::printf("logic and present: median %.1f ms, p99 %.1f ms, %.0f%% of the frame time\n", Percentile(rest, 0.5),
                Percentile(rest, 0.99), 100.0 * (sumTotal - sumDraw) / sumTotal);
    std::printf("draw calls %d, triangles %d (last frame)\n", render.renderer().stats().drawCalls,
                render.renderer().stats().triangles);
    PrintMemory(("after " + std::to_string(seconds) + " s of play").c_str());
    std::printf("freed memory returned %d times, the last in %.2f ms\n", freed.trimCount(), freed.lastTrimMilliseconds());

    constexpr int kPassFrames = 300;
    PrintPasses(TimePasses(eng, render.renderer(), kPassFrames), kPassFrames);
    PrintRate("start menu", menu);
    PrintRate("start menu, idle cap 4 fps", cappedMenu);
    PrintRate("start menu left alone, at rest", aloneMenu);
    if (!timerLateMs.empty()) {
        std::printf("timers at rest: %zu waits of %.3f s served late by median %.1f ms, p90 %.1f ms, max %.1f ms\n",
                    timerLateMs.size(), static_cast<double>(TimerProbe::kWaitSeconds), Percentile(timerLateMs, 0.5),
                    Percentile(timerLateMs, 0.9), *std::max_element(timerLateMs.begin(), timerLateMs.end()));
    }
    const double movingPerSecond = run.cpuMs / run.wallMs;
    std::printf("still against moving (CPU per second): start menu at rest %.3f, before it rests %.3f\n",
                aloneMenu.cpuMs / aloneMenu.wallMs / movingPerSecond, menu.cpuMs / menu.wallMs / movingPerSecond);
    std::filesystem::remove_all(data);
    return 0;
}

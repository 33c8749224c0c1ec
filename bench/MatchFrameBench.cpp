// Frame time of a match in progress in a 540x960 window: one minute of play after Play, every
// golfer driven by the bot logic. Prints the median and 99th percentile of the whole frame and
// how much of it is drawing (GPU finish included) and how much the game's logic and the rest.
// Run under xvfb-run -a -s "-screen 0 540x960x24", or with SDL_VIDEODRIVER=offscreen;
// an argument sets the multisample count (0 for none).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiEventModule.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/RoundManager.h"

namespace {

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    // Multisampling as the game's window asks for it (4), or as given.
    const int samples = argc > 1 ? std::atoi(argv[1]) : 4;
    const auto data = std::filesystem::temp_directory_path() / "swingshot-match-frame-bench";
    std::filesystem::remove_all(data);
    engine::Engine eng(engine::EngineConfig{7, data});
    engine::WindowSettings ws;
    ws.vsync = false;
    ws.samples = samples;
    auto& platform = eng.AddModule(std::make_unique<engine::PlatformModule>(eng, ws));
    eng.AddModule(std::make_unique<engine::UiEventModule>(eng));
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
    swingshot::GameManager::Instance->Play();
    // Past the move-in: the round is running when the measurement starts.
    while (swingshot::GameManager::Instance->roundManager->state != swingshot::RoundManager::State::Shooting) eng.Step(step);
    eng.RunFrames(60);

    std::vector<double> total, draw;
    using Clock = std::chrono::steady_clock;
    for (int f = 0; f < 3600; ++f) {
        const auto t0 = Clock::now();
        eng.Step(step);
        total.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        draw.push_back(render.lastDrawMilliseconds());
    }
    const double sumTotal = std::accumulate(total.begin(), total.end(), 0.0);
    const double sumDraw = std::accumulate(draw.begin(), draw.end(), 0.0);
    std::printf("renderer: %s\n", render.renderer().DescribeContext().c_str());
    std::printf("frames: %zu (60 s of game clock), %dx MSAA\n", total.size(), samples);
    std::printf("frame time: median %.1f ms, p99 %.1f ms, mean %.1f ms\n", Percentile(total, 0.5), Percentile(total, 0.99),
                sumTotal / static_cast<double>(total.size()));
    std::printf("drawing (with GPU finish): median %.1f ms, p99 %.1f ms, %.0f%% of the frame time\n", Percentile(draw, 0.5),
                Percentile(draw, 0.99), 100.0 * sumDraw / sumTotal);
    std::vector<double> rest(total.size());
    for (size_t i = 0; i < total.size(); ++i) rest[i] = total[i] - draw[i];
    std::printf("logic and present: median %.1f ms, p99 %.1f ms, %.0f%% of the frame time\n", Percentile(rest, 0.5),
                Percentile(rest, 0.99), 100.0 * (sumTotal - sumDraw) / sumTotal);
    std::printf("draw calls %d, triangles %d (last frame)\n", render.renderer().stats().drawCalls,
                render.renderer().stats().triangles);
    std::filesystem::remove_all(data);
    return 0;
}

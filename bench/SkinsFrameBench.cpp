// Frame time of the skins screen in a 540x960 window: the ring at rest, and the ring turning under
// a finger (a steady 2 degrees a frame, the skin figures swaying as it goes). Prints the median
// and 99th percentile of the whole frame and of its drawing (GPU finish included) for both.
// Run under xvfb-run -a -s "-screen 0 540x960x24", or with SDL_VIDEODRIVER=offscreen; the first
// argument sets the frames measured in each state (default 600).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameServices.h"
#include "engine/loop/Engine.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiEventModule.h"
#include "kit/Assets.h"
#include "kit/SceneNames.h"
#include "shop/ScrollRing.h"
#include "shop/Skins.h"
#include "shop/SkinsScreen.h"

namespace {

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

struct Run {
    std::vector<double> total, draw;
};

/// `frames` frames of 1/60 s; `turn` degrees handed to the ring before each.
Run Measure(engine::Engine& eng, engine::RenderModule& render, swingshot::ScrollRing& ring, int frames, float turn) {
    using Clock = std::chrono::steady_clock;
    Run r;
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        if (turn != 0) ring.Scroll(turn);
        eng.Step(1.0f / 60.0f);
        r.total.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        r.draw.push_back(render.lastDrawMilliseconds());
    }
    return r;
}

void Print(const char* what, const Run& r) {
    std::printf("%s: frame median %.1f ms, p99 %.1f ms; drawing median %.1f ms, p99 %.1f ms\n", what,
                Percentile(r.total, 0.5), Percentile(r.total, 0.99), Percentile(r.draw, 0.5), Percentile(r.draw, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const auto data = std::filesystem::temp_directory_path() / "swingshot-skins-frame-bench";
    std::filesystem::remove_all(data);
    engine::Engine eng(engine::EngineConfig{7, data});
    engine::WindowSettings ws;
    ws.vsync = false;
    auto& platform = eng.AddModule(std::make_unique<engine::PlatformModule>(eng, ws));
    eng.AddModule(std::make_unique<engine::UiEventModule>(eng));
    engine::RenderSurface s;
    s.drawableSize = [&platform](int& w, int& h) { platform.DrawableSize(w, h); };
    s.present = [&platform] { platform.SwapBuffers(); };
    s.gles = platform.gles();
    s.keepAlive = platform.KeepAlive();
    auto& render = eng.AddModule(std::make_unique<engine::RenderModule>(eng, std::move(s)));
    render.finishEachFrame = true;
    eng.scenes().Register(swingshot::scenes::kSkins, [](engine::Scene& scene) {
        swingshot::EnsureGameServices(scene, swingshot::AssetsDir());
        swingshot::BuildSkinsScreen(scene);
    });
    eng.scenes().LoadScene(swingshot::scenes::kSkins);
    eng.RunFrames(120);
    swingshot::ScrollRing& ring = eng.scenes().activeScene().FindObjectOfType<swingshot::Skins>()->ActiveRing();
    std::printf("renderer: %s, %dx MSAA\n", render.renderer().DescribeContext().c_str(), platform.samples());
    const Run still = Measure(eng, render, ring, frames, 0);
    ring.StartedTouching();
    const Run turning = Measure(eng, render, ring, frames, 2.0f);
    ring.StoppedTouching();
    std::printf("draw calls %d, triangles %d (last frame)\n", render.renderer().stats().drawCalls, render.renderer().stats().triangles);
    Print("ring at rest", still);
    Print("ring turning", turning);
    std::filesystem::remove_all(data);
    return 0;
}

// Frame time of the demo scene in a 540x960 window: update, draw, GPU finish and present.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "app/App.h"
#include "app/DemoScene.h"
#include "engine/loop/Engine.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiEventModule.h"

namespace {

/// One engine with a window per multisample setting, kept for the whole run.
struct DemoWindow {
    engine::Engine engine;
    // Borrowed pointers: the engine is handed ownership of both modules in the constructor.
    engine::PlatformModule* platform = nullptr;
    engine::RenderModule* render = nullptr;

    explicit DemoWindow(int samples) {
        engine::WindowSettings ws;
        ws.samples = samples;
        // With vsync on, presenting would wait for the display and hide the real frame cost.
        ws.vsync = false;
        platform = &engine.AddModule(std::make_unique<engine::PlatformModule>(engine, ws));
        engine.AddModule(std::make_unique<engine::UiEventModule>(engine));
        engine::RenderSurface s;
        // The callbacks capture this, so a DemoWindow must stay at one address; Window() keeps
        // each behind a unique_ptr.
        s.drawableSize = [this](int& w, int& h) { platform->DrawableSize(w, h); };
        s.present = [this] { platform->SwapBuffers(); };
        s.gles = platform->gles();
        s.keepAlive = platform->KeepAlive();
        render = &engine.AddModule(std::make_unique<engine::RenderModule>(engine, std::move(s)));
        render->finishEachFrame = true;
        swingshot::RegisterScenes(engine);
        engine.scenes().LoadScene(swingshot::kDemoSceneName);
        engine.RunFrames(30);  // warm-up: glyphs, uploads, shader compiles
    }
};

DemoWindow& Window(int samples) {
    static std::map<int, std::unique_ptr<DemoWindow>> windows;
    // The first request for a sample count inserts a null pointer, which the next line fills;
    // later requests reuse that window.
    auto& w = windows[samples];
    if (!w) w = std::make_unique<DemoWindow>(samples);
    return *w;
}

void BM_DemoSceneFrame(benchmark::State& state) {
    // Fetched before the timed loop, so building the window and its warm-up frames are not
    // measured.
    DemoWindow& w = Window(static_cast<int>(state.range(0)));
    double drawMs = 0;
    for (auto _ : state) {
        // The step is fixed whatever the frame really took, so each iteration advances the scene
        // equally.
        w.engine.Step(1.0f / 60.0f);
        drawMs += w.render->lastDrawMilliseconds();
    }
    const auto& stats = w.render->renderer().stats();
    // A mean per frame: 300 ms summed over 100 iterations gives 3 ms. The counts below are read
    // once, after the last frame.
    state.counters["draw_ms"] = benchmark::Counter(drawMs / static_cast<double>(state.iterations()));
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.SetLabel(w.render->renderer().DescribeContext());
}

}  // namespace

// Wall time is used because CPU time would miss waits on the GPU.
BENCHMARK(BM_DemoSceneFrame)->ArgName("msaa")->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();

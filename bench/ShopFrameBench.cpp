// Frame time of the shop screen with its live previews in a 540x960 window: the median and 90th
// percentile of the whole frame and of its drawing (GPU finish included), the cameras drawn per
// frame and the share of the drawing spent in the preview cameras (their passes timed apart from
// the UI's over a second run). Three settings side by side: as shipped (still skin pictures, the
// emotes at their own rate), every preview drawing every frame, and no previews at all.
// Run under xvfb-run -a -s "-screen 0 540x960x24", or with SDL_VIDEODRIVER=offscreen; the
// argument sets the frames measured per setting (default 600).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/loop/Engine.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiEventModule.h"
#include "kit/SceneNames.h"
#include "shop/UI3DRendererCam.h"

namespace {

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

enum class Previews { AsShipped, EveryFrame, None };
const char* Name(Previews p) {
    switch (p) {
        case Previews::AsShipped: return "as shipped";
        case Previews::EveryFrame: return "every frame";
        case Previews::None: return "no previews";
    }
    return "?";
}

struct ShopWindow {
    std::filesystem::path data;
    std::unique_ptr<engine::Engine> engine;
    engine::PlatformModule* platform = nullptr;
    engine::RenderModule* render = nullptr;

    ShopWindow() : data(std::filesystem::temp_directory_path() / ("swingshot-shop-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(data);
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{1, data});
        engine::WindowSettings ws;
        ws.vsync = false;
        platform = &engine->AddModule(std::make_unique<engine::PlatformModule>(*engine, ws));
        engine->AddModule(std::make_unique<engine::UiEventModule>(*engine));
        engine::RenderSurface s;
        s.drawableSize = [this](int& w, int& h) { platform->DrawableSize(w, h); };
        s.present = [this] { platform->SwapBuffers(); };
        s.gles = platform->gles();
        s.keepAlive = platform->KeepAlive();
        render = &engine->AddModule(std::make_unique<engine::RenderModule>(*engine, std::move(s)));
        render->finishEachFrame = true;
        swingshot::RegisterScenes(*engine);
        engine->scenes().LoadScene(swingshot::scenes::kShop);
        engine->RunFrames(60);  // warm-up: glyphs, uploads, shader compiles, still pictures taken
    }
    ~ShopWindow() {
        engine.reset();
        std::filesystem::remove_all(data);
    }
    std::vector<engine::Camera*> PreviewCameras() {
        std::vector<engine::Camera*> out;
        for (auto* rig : engine->scenes().activeScene().FindObjectsOfType<swingshot::UI3DRendererCam>(true)) {
            if (rig->camera()) out.push_back(rig->camera());
        }
        return out;
    }
    void Set(Previews p) {
        for (engine::Camera* c : PreviewCameras()) {
            c->SetEnabled(p != Previews::None);
            // Every frame: each picture is asked for again below; as shipped, the rigs ask.
            c->drawOnRequest = p != Previews::EveryFrame;
        }
    }
};

void Measure(ShopWindow& w, Previews p, int frames) {
    w.Set(p);
    w.engine->RunFrames(30);
    std::vector<double> total, draw;
    double cameras = 0;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        w.engine->Step(1.0f / 60.0f);
        total.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        draw.push_back(w.render->lastFrameDrawn() ? w.render->lastDrawMilliseconds() : 0.0);
        cameras += w.render->lastFrameDrawn() ? w.render->renderer().stats().cameras : 0;
    }
    // The passes timed apart: every camera pass of the previews against the UI's.
    w.render->renderer().timePasses = true;
    double preview = 0, ui = 0;
    for (int i = 0; i < frames / 4; ++i) {
        w.engine->Step(1.0f / 60.0f);
        if (!w.render->lastFrameDrawn()) continue;
        const engine::RenderStats& s = w.render->renderer().stats();
        for (int k = 0; k < engine::kRenderPassCount; ++k) {
            (k == static_cast<int>(engine::RenderPass::Ui) ? ui : preview) += s.passes[k].milliseconds;
        }
    }
    w.render->renderer().timePasses = false;
    std::printf("%-12s frame median %6.2f ms p90 %6.2f ms | drawing median %6.2f ms | cameras/frame %.2f | previews %4.1f%% of the passes\n",
                Name(p), Percentile(total, 0.5), Percentile(total, 0.9), Percentile(draw, 0.5), cameras / frames,
                preview + ui > 0 ? 100.0 * preview / (preview + ui) : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 600;
    ShopWindow w;
    std::printf("shop screen, 540x960, %zu previews, %s\n", w.PreviewCameras().size(),
                w.render->renderer().DescribeContext().c_str());
    for (Previews p : {Previews::AsShipped, Previews::EveryFrame, Previews::None, Previews::AsShipped}) Measure(w, p, frames);
    return 0;
}

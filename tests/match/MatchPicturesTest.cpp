// The match drawn in a real window (SDL's offscreen driver unless another is chosen) at the
// moments the README shows that a single shot cannot reach: the ranking between rounds with the
// fog in and the winner's screen with confetti. The match runs at headless speed up to each
// moment; the pictures land in <build>/pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/input/Input.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiEventModule.h"
#include "course/MapManager.h"
#include "golfers/PlayerController.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/GameUI.h"
#include "match/RoundManager.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {

constexpr int kW = 540, kH = 960;

struct MatchPictures : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestEngine> t;
    engine::RenderModule* render = nullptr;

    void TearDown() override {
        t.reset();
        engine::Input::State().SetWindowSize(kW, kH, kW, kH);
    }
    /// Every golfer, the local one too, plays by the bot logic.
    void Start(uint64_t seed) {
        MapManager::lastIdx = -1;  // as in a fresh run of the app, whatever ran before in this process
        t = std::make_unique<testing_support::TestEngine>(seed, dir.path());
        GameSceneOptions options;
        options.localGolferIsBot = true;
        RegisterMatchScenes(t->engine(), options);
        t->engine().scenes().LoadScene(kGameSceneName);
        t->Frame();
        GameManager::Instance->gameUI->Play();
    }
    RoundManager& round() { return *GameManager::Instance->roundManager; }
    void Run(const std::function<bool()>& until) {
        const uint64_t limit = 60ull * 60 * 30;
        ASSERT_LT(t->engine().RunUntil(until, limit), limit) << "the awaited match state never came";
    }
    void OpenWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings ws;
        ws.width = kW;
        ws.height = kH;
        ws.vsync = false;
        auto* platform = &t->engine().AddModule(std::make_unique<engine::PlatformModule>(t->engine(), ws));
        t->engine().AddModule(std::make_unique<engine::UiEventModule>(t->engine()));
        engine::RenderSurface s;
        s.drawableSize = [platform](int& w, int& h) { platform->DrawableSize(w, h); };
        s.present = [platform] { platform->SwapBuffers(); };
        s.gles = platform->gles();
        s.keepAlive = platform->KeepAlive();
        render = &t->engine().AddModule(std::make_unique<engine::RenderModule>(t->engine(), std::move(s)));
    }
    std::vector<uint8_t> Picture(const std::string& name) {
        render->RequestCapture();
        t->Frame();
        const auto out = std::filesystem::path(SWINGSHOT_BINARY_DIR) / "pictures" / (name + ".png");
        std::filesystem::create_directories(out.parent_path());
        engine::PngFile::Write(out.string(), render->capturedWidth(), render->capturedHeight(), render->capturedPixels());
        return render->capturedPixels();
    }
    /// Share of the pixels whose colour is strongly saturated (confetti, rings, panels).
    static double Colourful(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
                const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
                hits += hi > 150 && hi - lo > 110;
                ++all;
            }
        }
        return static_cast<double>(hits) / all;
    }
};

TEST_F(MatchPictures, RankingBetweenRoundsUnderTheFog) {
    Start(1);
    Run([&] { return !round().rankings().empty(); });
    t->Frame(40);
    OpenWindow();
    Picture("ranking");
    EXPECT_EQ(round().state, RoundManager::State::Eliminating);
    EXPECT_LT(engine::RenderSettings::Of(t->scene()).fogEndDistance, 150.0f) << "the fog closes in between rounds";
}

TEST_F(MatchPictures, TheWinnerCelebratesUnderConfetti) {
    // With this seed the local golfer, driven by the bot logic, wins (`swingshot --match --seed 25`).
    Start(25);
    Run([&] { return round().state == RoundManager::State::GameOver; });
    ASSERT_EQ(round().GetWinner(), GameManager::Instance->mainPlayer);
    t->Frame(150);
    OpenWindow();
    t->Frame(20);
    const auto px = Picture("win");
    EXPECT_TRUE(GameManager::Instance->gameUI->wonContainer->activeSelf());
    // Above the panel, where only sky, course and confetti can be.
    EXPECT_GT(Colourful(px, 0, kH - 140, kW, kH - 20), 0.002) << "no confetti over the winner";
}

}  // namespace

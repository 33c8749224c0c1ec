// The game scene's HUD drawn in a real window (SDL's offscreen driver unless another is chosen):
// Play pressed with a pointer event, a round while shooting, the ranking between rounds, and the
// end panels. Every picture is written to <build>/hud/ for people to look at. The world texts
// hidden under the HUD's panels are checked here too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "course/EffectsManager.h"
#include "course/HiddenUnderHud.h"
#include "engine/input/Input.h"
#include "engine/render/TextMesh.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiEventModule.h"
#include "golfers/PlayerController.h"
#include "match/ControlsHelper.h"
#include "match/Countdown.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/GameUI.h"
#include "match/GolfCameraController.h"
#include "match/InGameLeaderboard.h"
#include "match/LeaderboardPlayerUI.h"
#include "match/RoundManager.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {


struct HudRender : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestEngine> t;
    engine::PlatformModule* platform = nullptr;
    engine::RenderModule* render = nullptr;
    int kW = 540, kH = 960;

    void Start(uint64_t seed, bool localIsBot) {
        t = std::make_unique<testing_support::TestEngine>(seed, dir.path());
        GameSceneOptions options;
        options.localGolferIsBot = localIsBot;
        RegisterMatchScenes(t->engine(), options);
        t->engine().scenes().LoadScene(kGameSceneName);
        t->Frame();
        ASSERT_NE(GameManager::Instance, nullptr);
        ASSERT_NE(GameManager::Instance->gameUI, nullptr);
    }
    void TearDown() override {
        t.reset();
        engine::Input::State().SetWindowSize(540, 960, 540, 960);
    }
    GameManager& session() { return *GameManager::Instance; }
    GameUI& ui() { return *session().gameUI; }
    RoundManager& round() { return *session().roundManager; }

    /// The window comes up only for the pictures: the match before them runs at headless speed.
    void OpenWindow(int width = 540, int height = 960) {
        kW = width;
        kH = height;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings ws;
        ws.width = kW;
        ws.height = kH;
        ws.samples = 0;
        ws.vsync = false;
        platform = &t->engine().AddModule(std::make_unique<engine::PlatformModule>(t->engine(), ws));
        t->engine().AddModule(std::make_unique<engine::UiEventModule>(t->engine()));
        engine::RenderSurface s;
        s.drawableSize = [this](int& w, int& h) { platform->DrawableSize(w, h); };
        s.present = [this] { platform->SwapBuffers(); };
        s.gles = platform->gles();
        s.keepAlive = platform->KeepAlive();
        render = &t->engine().AddModule(std::make_unique<engine::RenderModule>(t->engine(), std::move(s)));
        // Stands in for the golf camera: looks over the starting pads towards the course.
        engine::GameObject& cam = t->scene().CreateObject("Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition(engine::Vec3(0, 36, -34));
        cam.transform().LookAt(engine::Vec3(0, 20, 10));
        cam.AddComponent<engine::Camera>().fieldOfView = 55;
    }
    std::vector<uint8_t> Picture(const std::string& name) {
        render->RequestCapture();
        t->Frame();
        EXPECT_EQ(render->capturedWidth(), kW);
        EXPECT_EQ(render->capturedHeight(), kH);
        const std::filesystem::path out = std::filesystem::path(SWINGSHOT_BINARY_DIR) / "hud" / (name + ".png");
        std::filesystem::create_directories(out.parent_path());
        engine::PngFile::Write(out.string(), render->capturedWidth(), render->capturedHeight(), render->capturedPixels());
        return render->capturedPixels();
    }
    /// Colour at canvas point (x, y from the bottom-left), 0..1.
    engine::Vec3 At(const std::vector<uint8_t>& px, int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
        return engine::Vec3(p[0], p[1], p[2]) / 255.0f;
    }
    /// The screen centre of a UI element, pixels from the bottom-left.
    static engine::Vec2 Centre(engine::GameObject& o) {
        auto* rect = o.GetComponent<engine::RectTransform>();
        const engine::Vec4 c = rect->LocalToScreen() * engine::Vec4(rect->rect().center(), 0, 1);
        return engine::Vec2(c.x, c.y);
    }
    /// A mouse press and release at a screen point (pixels from the bottom-left).
    void Click(engine::Vec2 at) {
        platform->PushSynthetic({engine::SyntheticPointer::Kind::MouseDown, at.x / kW, 1 - at.y / kH});
        t->Frame(2);
        platform->PushSynthetic({engine::SyntheticPointer::Kind::MouseUp, at.x / kW, 1 - at.y / kH});
        t->Frame(2);
    }
    static engine::GameObject& Named(engine::GameObject& root, const std::string& name) {
        for (engine::Transform* c : root.transform().children()) {
            if (c->gameObject().name == name) return c->gameObject();
        }
        throw std::runtime_error("no child named " + name);
    }
    /// A UI element's screen rectangle, pixels from the bottom-left: min and max corners.
    static std::pair<engine::Vec2, engine::Vec2> OnScreen(engine::GameObject& o) {
        auto* rect = o.GetComponent<engine::RectTransform>();
        const engine::Mat4 m = rect->LocalToScreen();
        const engine::Vec4 a = m * engine::Vec4(rect->rect().min, 0, 1), b = m * engine::Vec4(rect->rect().max(), 0, 1);
        return {engine::Vec2(std::min(a.x, b.x), std::min(a.y, b.y)), engine::Vec2(std::max(a.x, b.x), std::max(a.y, b.y))};
    }
    static bool Overlap(const std::pair<engine::Vec2, engine::Vec2>& a, const std::pair<engine::Vec2, engine::Vec2>& b) {
        return a.first.x < b.second.x && b.first.x < a.second.x && a.first.y < b.second.y && b.first.y < a.second.y;
    }
    /// The panel overlaps neither the leaderboard nor the final countdown, and no world text
    /// (name plates, points) is drawn inside it.
    void ExpectPanelClear(engine::GameObject& panel) {
        const auto card = OnScreen(panel);
        EXPECT_FALSE(Overlap(card, OnScreen(InGameLeaderboard::Instance->gameObject()))) << "panel over the leaderboard";
        if (Countdown* final = round().countdown ? round().countdown->finalCountdown : nullptr) {
            EXPECT_FALSE(Overlap(card, OnScreen(final->countdownText->gameObject()))) << "final countdown over the panel";
        }
        ExpectNoWorldTextOver(panel);
    }
    /// No world text (name plates, distances, floating points) is drawn from a point inside the
    /// element's rectangle.
    void ExpectNoWorldTextOver(engine::GameObject& element) {
        const auto card = OnScreen(element);
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        int inside = 0;
        for (HiddenUnderHud* text : t->scene().FindObjectsOfType<HiddenUnderHud>()) {
            const engine::Vec3 p = camera->WorldToScreenPoint(text->transform().position());
            if (p.z <= 0 || p.x < card.first.x || p.x > card.second.x || p.y < card.first.y || p.y > card.second.y) continue;
            ++inside;
            EXPECT_FALSE(text->GetComponent<engine::TextMesh>()->enabled())
                << "a world text drawn over " << element.name << ": " << text->gameObject().name;
        }
        RecordProperty("worldTextsUnder" + element.name, inside);
    }
    /// The world point `depth` metres in front of the main camera at a screen pixel.
    static engine::Vec3 WorldAt(engine::Vec2 pixel, float depth = 30) {
        return engine::Camera::main()->ScreenToWorldPoint(engine::Vec3(pixel.x, pixel.y, depth));
    }
    void Run(const std::function<bool()>& until, uint64_t maxFrames = 60ull * 60 * 10) {
        const uint64_t ran = t->engine().RunUntil(until, maxFrames);
        ASSERT_LT(ran, maxFrames) << "the awaited match state never came";
    }
};

bool Greenish(engine::Vec3 c) { return c.y > 0.6f && c.y > c.x + 0.2f && c.y > c.z + 0.2f; }

}  // namespace

TEST_F(HudRender, StartMenuPlayIsPressedWithARealPointer) {
    Start(1, false);
    OpenWindow();
    EXPECT_EQ(ui().remainingText->text, "LINKS BRAWL");
    EXPECT_FALSE(ui().playButton->gameObject().activeSelf()) << "Play waits for the golf camera's overview";
    ui().ShowPlayButton();
    const auto px = Picture("start_menu");
    const engine::Vec2 play = Centre(ui().playButton->gameObject());
    EXPECT_TRUE(Greenish(At(px, static_cast<int>(play.x), static_cast<int>(play.y) - 20))) << "the Play button's face";

    Click(Centre(Named(*ui().menuContainer, "StatsButton")));
    engine::GameObject& popup = Named(ui().gameObject(), "StatsPopup");
    ASSERT_TRUE(popup.activeSelf());
    Picture("stats");
    Click(Centre(Named(popup, "CloseButton")));
    ASSERT_FALSE(popup.activeSelf());

    Click(play);
    EXPECT_FALSE(ui().menuContainer->activeSelf());
    EXPECT_EQ(round().state, RoundManager::State::MovingIn);
    EXPECT_EQ(ui().remainingText->text, "连接对手");
    EXPECT_EQ(ui().roundText->text, "回合1/3");
    // No course blows wind yet: a pill reading "0" all match would say nothing.
    EXPECT_FALSE(ui().windContainer->activeSelf());
    Picture("moving_in");
}

TEST_F(HudRender, RankingBetweenRoundsShowsEveryGolferAboveOrBelowTheMarker) {
    Start(1, true);
    ui().Play();
    Run([&] { return !round().rankings().empty(); });
    Run([&] { return round().remainingPlayers.size() < 8; });
    OpenWindow();
    ASSERT_NE(InGameLeaderboard::Instance, nullptr);
    InGameLeaderboard& board = *InGameLeaderboard::Instance;
    const auto px = Picture("ranking");
    ASSERT_EQ(board.spawnedLeaderboardPlayers.size(), 8u) << "the rows of the round stay until the next round";
    EXPECT_EQ(board.elimMarker->transform().GetSiblingIndex(), 7);
    for (size_t i = 1; i < board.spawnedLeaderboardPlayers.size(); ++i) {
        EXPECT_GE(board.spawnedLeaderboardPlayers[i - 1]->playerController->points,
                  board.spawnedLeaderboardPlayers[i]->playerController->points);
    }
    const engine::Vec2 marker = Centre(*board.elimMarker);
    const engine::Vec2 seventh = Centre(board.spawnedLeaderboardPlayers[6]->gameObject());
    const engine::Vec2 eighth = Centre(board.spawnedLeaderboardPlayers[7]->gameObject());
    EXPECT_LT(marker.y, seventh.y);
    EXPECT_GT(marker.y, eighth.y);
    const engine::Vec3 line = At(px, static_cast<int>(marker.x), static_cast<int>(marker.y) + 2);
    EXPECT_GT(line.x, 0.8f) << "the red marker line";
    EXPECT_LT(line.y, 0.5f);
    EXPECT_EQ(ui().remainingText->text, "7剩余");
    ExpectNoWorldTextOver(board.gameObject());
}

TEST_F(HudRender, WhileShootingTheHudStandsOverTheCourse) {
    Start(1, true);
    ui().Play();
    Run([&] { return round().countdown->countdownText->text == "25"; });
    OpenWindow();
    const auto px = Picture("shooting");
    EXPECT_EQ(round().state, RoundManager::State::Shooting);
    EXPECT_GT(round().countdown->countdownText->alpha(), 0.9f);
    EXPECT_FALSE(ui().menuContainer->activeSelf());
    ASSERT_TRUE(InGameLeaderboard::Instance->root->activeSelf());
    // The course is drawn behind the HUD: islands (green, unlike the blue sky and sea) over a
    // good part of the lower half. Which course it is depends on the profile earlier tests left.
    int ground = 0, samples = 0;
    for (int y = 20; y < kH / 2; y += 20) {
        for (int x = 20; x < kW; x += 20, ++samples) {
            const engine::Vec3 c = At(px, x, y);
            ground += c.y > c.z + 0.1f;
        }
    }
    EXPECT_GT(ground, samples / 10) << "ground at " << ground << " of " << samples << " points of the lower half";
    ExpectNoWorldTextOver(InGameLeaderboard::Instance->gameObject());
}

TEST_F(HudRender, WorldTextsAreHiddenWhileAPanelCoversThePointTheyHangFrom) {
    Start(1, true);
    ui().Play();
    Run([&] {
        return round().state == RoundManager::State::Shooting && InGameLeaderboard::Instance->root->activeInHierarchy() &&
               InGameLeaderboard::Instance->spawnedLeaderboardPlayers.size() > 3;
    });
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Held still, so every text stays on the pixel it was put at.
    if (auto* golf = camera->GetComponent<GolfCameraController>()) golf->SetEnabled(false);
    InGameLeaderboard& board = *InGameLeaderboard::Instance;
    EffectsManager& fx = *EffectsManager::Instance;
    const engine::Vec3 start = WorldAt(engine::Vec2(kW / 2.0f, kH / 2.0f));
    // Long lived and moving to where they start: only the test moves them.
    auto points = [&](bool front) {
        return &fx.SpawnFloatingText(start, engine::Vec3(0.5f), "+5", engine::Color::White(), engine::Color::Black(),
                                     start, 60, front);
    };
    const std::pair<const char*, engine::GameObject*> texts[] = {
        {"a golfer's name plate", &round().players.back()->nameText->gameObject()},
        {"floating points", points(false)},
        {"the player's own floating points, drawn on top", points(true)},
    };

    const auto rect = OnScreen(board.container->gameObject());
    const float half = (rect.second.x - rect.first.x) / 2;
    const bool onTheLeft = rect.first.x + half < kW / 2.0f;
    // The board's edge towards the open course, and which way is out.
    const float edge = onTheLeft ? rect.second.x : rect.first.x, out = onTheLeft ? 1.0f : -1.0f;
    const float rowY = Centre(board.spawnedLeaderboardPlayers[3]->gameObject()).y;
    // Whether a text is drawn goes by the point it hangs from: one hanging just outside the edge
    // is drawn though its glyphs reach over the board.
    const struct {
        const char* where;
        float outward;  // pixels out from the board's edge towards the course
        bool drawn;
    } cases[] = {
        {"over the middle of a row", -half, false},
        {"in the course beside the board", 120, true},
        {"just inside the board's edge", -20, false},
        {"just outside the board's edge", 20, true},
    };
    for (const auto& c : cases) {
        const engine::Vec3 at = WorldAt(engine::Vec2(edge + out * c.outward, rowY));
        for (const auto& [kind, object] : texts) object->transform().SetPosition(at);
        t->Frame();
        for (const auto& [kind, object] : texts) {
            EXPECT_EQ(object->GetComponent<engine::TextMesh>()->enabled(), c.drawn) << kind << ", " << c.where;
        }
    }
}

TEST_F(HudRender, TheLastSecondsOfTheRoundCountBigInTheMiddle) {
    Start(1, true);
    ui().Play();
    Countdown& main = *round().countdown;
    Countdown& final = *main.finalCountdown;
    Run([&] { return main.countdownText->text == "25"; });
    EXPECT_GT(main.countdownText->alpha(), 0.9f);
    EXPECT_FALSE(ui().menuContainer->activeSelf());
    // Only the last seconds are drawn: software rendering of the whole round would take minutes.
    Run([&] { return final.countdownText->text == "4"; });
    OpenWindow();
    Run([&] { return final.countdownText->text == "3"; });
    const auto px = Picture("final_countdown");
    EXPECT_GT(final.countdownText->alpha(), 0.9f);
    const engine::Vec2 centre = Centre(final.gameObject());
    int yellow = 0;
    for (int dx = -60; dx <= 60; dx += 4) {
        for (int dy = -80; dy <= 80; dy += 4) {
            const engine::Vec3 c = At(px, static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy);
            if (c.x > 0.85f && c.y > 0.7f && c.z < 0.45f) ++yellow;
        }
    }
    EXPECT_GT(yellow, 20) << "a big yellow 3";
    EXPECT_TRUE(InGameLeaderboard::Instance->root->activeSelf());
}

TEST_F(HudRender, ALocalGolferWhoNeverShootsIsEliminatedAndSpectates) {
    Start(1, false);
    ui().Play();
    PlayerController& me = *session().mainPlayer;
    Run([&] { return me.state == PlayerController::State::Eliminated; }, 60ull * 60 * 30);
    t->Frame();
    // A tall, narrow phone.
    OpenWindow(360, 800);
    Picture("eliminated_360x800");
    EXPECT_TRUE(ui().eliminatedContainer->activeSelf());
    ExpectPanelClear(*ui().eliminatedContainer);
    EXPECT_FALSE(ui().wonContainer->activeSelf());
    EXPECT_TRUE(ui().continueButton->gameObject().activeSelf());
    EXPECT_FALSE(ui().windContainer->activeSelf());
    EXPECT_FALSE(session().controlsHelper->gameObject().activeSelf()) << "no swipe hint over the panel";
    EXPECT_EQ(ui().placeText->text, GameUI::PlaceText(me.place));
    ASSERT_NE(round().trackedPlayer, nullptr);
    EXPECT_EQ(ui().spectatingText->text, " " + round().trackedPlayer->DisplayName());
}

TEST_F(HudRender, TheWinnerSeesTheWonPanelAndContinueStartsANewMatch) {
    // With this seed the local golfer, driven by the bot logic, wins (see `swingshot --match --seed 25`).
    Start(25, true);
    ui().Play();
    Run([&] { return round().state == RoundManager::State::GameOver; }, 60ull * 60 * 30);
    ASSERT_EQ(round().GetWinner(), session().mainPlayer);
    t->Frame();
    // A tablet-shaped window: the portrait layout keeps its shape and gains room at the sides.
    OpenWindow(768, 1024);
    const auto px = Picture("won_768x1024");
    EXPECT_TRUE(ui().wonContainer->activeSelf());
    ExpectPanelClear(*ui().wonContainer);
    EXPECT_FALSE(ui().eliminatedContainer->activeSelf());
    EXPECT_EQ(ui().remainingText->text, session().mainPlayer->DisplayName() + " Won");

    const engine::Vec2 next = Centre(ui().continueButton->gameObject());
    EXPECT_TRUE(Greenish(At(px, static_cast<int>(next.x), static_cast<int>(next.y) - 20)));
    Click(next);
    t->Frame();
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance->winCount(), 0) << "a new match scene";
    EXPECT_EQ(GameManager::Instance->roundManager->state, RoundManager::State::PreGame);
    EXPECT_FALSE(ui().wonContainer->activeSelf());
    EXPECT_EQ(ui().remainingText->text, "LINKS BRAWL");
}

// The HUD's portrait layout at window sizes from small phones to tablets and a desktop window:
// every panel stays on screen and the pieces that show together never cover each other.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/GameUI.h"
#include "match/InGameLeaderboard.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {

// An axis-aligned rectangle in screen units. Overlaps compares strictly, so two panels that merely
// share an edge do not count as covering each other.
struct ScreenRect {
    float x0, y0, x1, y1;
    bool Overlaps(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Takes two opposite corners of the element's own rectangle to the screen and sorts them per axis,
// since the transform may flip an axis and swap which corner is smaller. Two corners are enough
// only while the element is not rotated.
ScreenRect OnScreen(engine::GameObject& o) {
    auto* rect = o.GetComponent<engine::RectTransform>();
    const engine::Rect r = rect->rect();
    const engine::Mat4 m = rect->LocalToScreen();
    const engine::Vec4 a = m * engine::Vec4(r.min, 0, 1), b = m * engine::Vec4(r.max(), 0, 1);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Searches direct children only and throws when the name is absent, so a renamed panel fails the
// test with its name instead of crashing on a null.
engine::GameObject& Named(engine::GameObject& root, const std::string& name) {
    for (engine::Transform* c : root.transform().children()) {
        if (c->gameObject().name == name) return c->gameObject();
    }
    throw std::runtime_error("no child named " + name);
}

}  // namespace

TEST(HudLayout, FitsEveryPortraitWindow) {
    const struct {
        int w, h;
    } sizes[] = {{540, 960}, {360, 800}, {390, 844}, {1080, 1920}, {1440, 3200}, {768, 1024}, {600, 800}, {960, 540}};
    // One match scene serves all sizes, so each pass also exercises a layout that has to adapt to
    // a resize rather than one built fresh.
    testing_support::TestEngine t;
    RegisterMatchScenes(t.engine());
    t.engine().scenes().LoadScene(kGameSceneName);
    t.Frame();
    GameUI& ui = *GameManager::Instance->gameUI;
    engine::GameObject& hud = ui.gameObject();
    for (const auto& size : sizes) {
        engine::Input::State().SetWindowSize(size.w, size.h, size.w, size.h);
        // A frame has to pass after the resize before any rectangle is read, so that the layout
        // can follow the new window.
        t.Frame();
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        const ScreenRect bar = OnScreen(Named(hud, "TopBar"));
        const ScreenRect title = OnScreen(Named(*ui.menuContainer, "Title"));
        const ScreenRect play = OnScreen(ui.playButton->gameObject());
        // The leaderboard, the end card and the menu are measured together whether or not they
        // would be showing at this moment.
        const ScreenRect board = OnScreen(InGameLeaderboard::Instance->gameObject());
        const ScreenRect card = OnScreen(*ui.eliminatedContainer);
        const ScreenRect next = OnScreen(ui.continueButton->gameObject());
        // Half a pixel of slack on each side absorbs rounding in the scaled layout.
        for (const ScreenRect& r : {bar, title, play, board, card, next}) {
            EXPECT_GE(r.x0, -0.5f);
            EXPECT_GE(r.y0, -0.5f);
            EXPECT_LE(r.x1, size.w + 0.5f);
            EXPECT_LE(r.y1, size.h + 0.5f);
        }
        // Only chosen pairs are compared. Play and the leaderboard, for example, are not, so an
        // overlap between those two would go unnoticed here.
        EXPECT_FALSE(bar.Overlaps(title));
        EXPECT_FALSE(title.Overlaps(play));
        EXPECT_FALSE(bar.Overlaps(board));
        EXPECT_FALSE(card.Overlaps(next)) << "the end card leaves Continue free";
        EXPECT_FALSE(bar.Overlaps(card));
        // Big enough for a thumb, never most of the screen.
        EXPECT_GE(play.y1 - play.y0, 44.0f);
        // On the 360 wide window this allows a button of at most 270.
        EXPECT_LE(play.x1 - play.x0, size.w * 0.75f);
    }
    // The input state is shared beyond this test's engine, so the usual size is put back for
    // whatever runs next in the same process.
    engine::Input::State().SetWindowSize(540, 960, 540, 960);
}

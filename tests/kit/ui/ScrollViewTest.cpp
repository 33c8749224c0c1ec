// The kit's scrolling list and grid driven by pointer events: the content follows a drag, glides
// on after a flick, never leaves its bounds, and a drag never clicks the button it began on.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Widgets.h"
#include "tests/kit/ui/UiKitFixture.h"

using engine::Vec2;
using swingshot::ui::Place;
using swingshot::ui::ScrollView;

namespace {

/// A list of 20 rows 50 tall, 10 apart, in a view 300 tall from y 300 to 600; each row has a
/// button over its whole width that counts its clicks and releases.
struct ScrollFixture : kit_testing::UiKitTest {
    ScrollView* list = nullptr;
    std::vector<int> clicks = std::vector<int>(20, 0);
    int releases = 0;

    void SetUp() override {
        UiKitTest::SetUp();
        list = &ScrollView::BuildList(
            *canvas, "List", Place::At(Vec2(0.5f, 0), Vec2(0, 300), Vec2(400, 300), Vec2(0.5f, 0)), 50, 10);
        for (int i = 0; i < 20; ++i) {
            engine::GameObject& row = list->AddItem("Row" + std::to_string(i));
            swingshot::ui::Panel(row, engine::Color::White(), 0, swingshot::ui::Hits::Block);
            auto& button = row.AddComponent<engine::Button>();
            button.onClick.Subscribe([this, i] { ++clicks[static_cast<size_t>(i)]; });
            button.onRelease.Subscribe([this] { ++releases; });
        }
        t.Frame();
    }
    engine::GameObject& Row(int i) {
        return Child(Child(list->gameObject(), "Content"), "Row" + std::to_string(i));
    }
    int TotalClicks() const { return std::accumulate(clicks.begin(), clicks.end(), 0); }
};

TEST_F(ScrollFixture, ContentFollowsTheFingerOneToOneOnceDragging) {
    const Vec2 start(270, 400);
    Down(start);
    MoveTo(start + Vec2(0, 20));  // past the threshold: the drag starts here
    const float before = list->offset();
    MoveTo(start + Vec2(0, 70));
    MoveTo(start + Vec2(0, 95));
    EXPECT_TRUE(list->dragging());
    EXPECT_NEAR(list->offset() - before, 75, 1e-3);
    // The row under the finger moved with it.
    Up(start + Vec2(0, 95));
    EXPECT_FALSE(list->dragging());
}

TEST_F(ScrollFixture, ADragNeverPassesEitherEnd) {
    Drag(Vec2(270, 350), Vec2(270, 340), 2);  // downwards at the top: nothing above
    EXPECT_EQ(list->offset(), 0);
    for (int i = 0; i < 6; ++i) Drag(Vec2(270, 320), Vec2(270, 580), 4);
    t.Frame(120);
    EXPECT_FLOAT_EQ(list->offset(), list->maxOffset());
    // 20 rows of 50, 19 gaps of 10 and 8 of padding above and below, in a 300-tall view.
    EXPECT_FLOAT_EQ(list->maxOffset(), 20 * 50 + 19 * 10 + 16 - 300);
}

TEST_F(ScrollFixture, AFlickGlidesOnSlowingDownAndAFingerStopsIt) {
    Drag(Vec2(270, 320), Vec2(270, 500), 3);  // 60 units a frame: 3600 a second
    const float atRelease = list->offset();
    const float speedAtRelease = list->velocity();
    EXPECT_GT(speedAtRelease, 1000);
    t.Frame(5);
    EXPECT_GT(list->offset(), atRelease + 50);
    EXPECT_LT(list->velocity(), speedAtRelease);
    EXPECT_GT(list->velocity(), 0);

    // A finger on a row of the gliding list.
    int under = 0;
    while (Centre(Row(under)).y > 560) ++under;
    const Vec2 finger = Centre(Row(under));
    Down(finger);
    const float held = list->offset();
    t.Frame(10);
    EXPECT_EQ(list->velocity(), 0);
    EXPECT_EQ(list->offset(), held);
    Up(finger);
    EXPECT_EQ(TotalClicks(), 0) << "a tap that stops a glide only stops it";
}

TEST_F(ScrollFixture, AGlideComesToRestWithinItsBounds) {
    Drag(Vec2(270, 320), Vec2(270, 440), 2);
    t.Frame(600);
    EXPECT_EQ(list->velocity(), 0);
    EXPECT_GE(list->offset(), 0);
    EXPECT_LE(list->offset(), list->maxOffset());
}

TEST_F(ScrollFixture, ADragThatScrollsNeverClicksTheButtonItBeganOn) {
    Drag(Vec2(270, 560), Vec2(270, 590), 3);  // starts on row 0 and ends over it too
    EXPECT_EQ(TotalClicks(), 0);
    EXPECT_EQ(releases, 1) << "the button is still told it was let go, so its press look ends";
    t.Frame(300);  // the glide ends
    Tap(Centre(Row(1)));
    EXPECT_EQ(clicks[1], 1);
}

TEST_F(ScrollFixture, AWobbleBelowTheThresholdIsStillATap) {
    Drag(Vec2(270, 560), Vec2(270, 566), 3);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(list->offset(), 0);
}

TEST_F(ScrollFixture, RowsScrolledOutOfTheViewCanNeitherBeHitNorPressed) {
    // Row 5 lies below the view's bottom edge (y 300) until the list scrolls.
    const Vec2 row5 = Centre(Row(5));
    ASSERT_LT(row5.y, 300);
    Tap(row5);
    EXPECT_EQ(TotalClicks(), 0);
    list->SetOffset(200);
    t.Frame();
    Tap(Centre(Row(5)));
    EXPECT_EQ(clicks[5], 1);
}

struct LayoutCase {
    const char* name;
    int columns;
    int items;
};

class ScrollLayout : public kit_testing::UiKitTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ScrollLayout, TheLastItemCanBeScrolledIntoView) {
    const LayoutCase& c = GetParam();
    const Place place = Place::At(Vec2(0.5f), Vec2(0), Vec2(330, 250));
    ScrollView& view = c.columns == 0
                           ? ScrollView::BuildList(*canvas, "View", place, 60, 8)
                           : ScrollView::BuildGrid(*canvas, "View", place, Vec2(100, 90), c.columns, 8);
    engine::GameObject* last = nullptr;
    for (int i = 0; i < c.items; ++i) last = &view.AddItem("Item");
    view.SetOffset(1e6f);
    t.Frame();
    const auto* rect = last->GetComponent<engine::RectTransform>();
    const Vec2 bottom(rect->LocalToScreen() * engine::Vec4(rect->rect().min, 0, 1));
    const Vec2 viewBottom(view.GetComponent<engine::RectTransform>()->LocalToScreen() *
                          engine::Vec4(view.GetComponent<engine::RectTransform>()->rect().min, 0, 1));
    EXPECT_GE(bottom.y, viewBottom.y - 1e-3);
    EXPECT_NEAR(bottom.y, viewBottom.y + 8, 1e-3) << "the last row ends one padding above the view's bottom";
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScrollLayout,
                         ::testing::Values(LayoutCase{"ListOfTwelve", 0, 12},
                                           LayoutCase{"GridOfThreeColumnsFullRow", 3, 15},
                                           LayoutCase{"GridWithAShortLastRow", 3, 16},
                                           LayoutCase{"GridOfOneColumn", 1, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScrollGrid, RefusesAGridWithoutColumns) {
    testing_support::TestEngine t;
    engine::GameObject& canvas = swingshot::ui::Canvas(t.scene(), "Canvas");
    EXPECT_THROW(ScrollView::BuildGrid(canvas.transform(), "Grid", Place::Fill(), Vec2(50), 0, 4),
                 std::invalid_argument);
}

}  // namespace

/*
 * Checks how anchors, pivot, size and canvas scale turn into rectangles, hit tests and group
 * alpha. The fixture builds a canvas and hangs elements below it; tests then read corners in
 * canvas units or probe points in screen pixels. On the 540 × 960 reference screen the two units
 * coincide, and on other sizes they differ by the canvas's scale factor. The window size lives in
 * the shared input state, so each fixture test sets it first and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

/// A canvas on a screen of the given pixel size with the default 540 × 960 reference.
struct UiFixture : ::testing::Test {
    testing_support::TestEngine t;
    GameObject* root = nullptr;
    void Screen(int w, int h) { Input::State().SetWindowSize(w, h, w, h); }
    void SetUp() override {
        Screen(540, 960);
        root = &t.Create("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
    }
    void TearDown() override { Screen(540, 960); }
    // Creates a rectangle under `parent`; the scene owns the object, so the returned reference
    // holds for as long as the object lives there. Position and size are in canvas units, anchors
    // and pivot are fractions from 0 to 1.
    RectTransform& Element(Transform& parent, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size, Vec2 pivot) {
        GameObject& o = t.scene().CreateObject("Element", parent);
        auto& r = o.AddComponent<RectTransform>();
        r.Set(aMin, aMax, pos, size, pivot);
        return r;
    }
    /// Lower-left and upper-right corners in canvas units.
    static std::pair<Vec2, Vec2> Corners(const RectTransform& r) {
        const Mat4 m = r.LocalToCanvas();
        const Rect local = r.rect();
        // The w of 1 makes the matrix's translation apply; with 0 the corners would lose their
        // place on the canvas.
        return {Vec2(m * Vec4(local.min, 0, 1)), Vec2(m * Vec4(local.max(), 0, 1))};
    }
};

}  // namespace

TEST(CanvasScale, BlendsWidthAndHeightLogarithmically) {
    struct Case {
        Vec2 screen;
        float match;
        float expected;
    };
    // The width ratio is screen.x / 540, the height ratio screen.y / 960. For 1080 × 960 they are
    // 2 and 1, and halfway between their logarithms is 2^0.5 = 1.41421, where a linear blend would
    // give 1.5.
    const Case cases[] = {
        {{540, 960}, 0.5f, 1.0f},     // the reference screen itself
        {{1080, 1920}, 0.0f, 2.0f},   // twice the size either way
        {{1080, 1920}, 1.0f, 2.0f},
        {{1080, 960}, 0.0f, 2.0f},    // wider: width decides at 0
        {{1080, 960}, 1.0f, 1.0f},    // height decides at 1
        {{1080, 960}, 0.5f, 1.41421f},  // geometric mean in between
        {{540, 1920}, 0.5f, 1.41421f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, {540, 960}, c.match), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // A zero width has no logarithm, so it is refused with an exception instead of giving a scale
    // of 0 or infinity.
    EXPECT_THROW(Canvas::ScaleFactorFor({0, 960}, {540, 960}, 0.5f), std::invalid_argument);
}

TEST_F(UiFixture, AnchorsPivotAndSizeGiveTheRectangle) {
    struct Case {
        const char* name;
        Vec2 aMin, aMax, pos, size, pivot;
        Vec2 lowerLeft, upperRight;
    };
    // The size is added to the span between the anchors. With equal anchors it is the size itself;
    // stretched over 540 × 960, (-40, -100) leaves 500 × 860, centred at 20..520 by 50..910. The
    // position moves the pivot from the anchor: the top bar's upper edge is at 960 - 16 = 944 and
    // its lower edge 88 below, at 856.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}, {220, 455}, {320, 505}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {10, -20}, {100, 50}, {0, 1}, {10, 890}, {110, 940}},
        {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {-5, 5}, {40, 40}, {1, 0}, {495, 5}, {535, 45}},
        {"stretched with margins", {0, 0}, {1, 1}, {0, 0}, {-40, -100}, {0.5f, 0.5f}, {20, 50}, {520, 910}},
        {"top bar stretched across", {0, 1}, {1, 1}, {0, -16}, {-32, 88}, {0.5f, 1}, {16, 856}, {524, 944}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& r = Element(root->transform(), c.aMin, c.aMax, c.pos, c.size, c.pivot);
        auto [ll, ur] = Corners(r);
        ExpectNear(ll, c.lowerLeft);
        ExpectNear(ur, c.upperRight);
    }
}

TEST_F(UiFixture, ChildrenLayOutInsideTheirParentAndFollowTheReferenceResolution) {
    RectTransform& panel = Element(root->transform(), {0, 0}, {0, 0}, {100, 200}, {200, 100}, {0, 0});
    // The panel covers 100..300 by 200..300. Anchor and pivot both at the top right put the
    // child's upper corner on the panel's, at (300, 300).
    RectTransform& child = Element(panel.transform(), {1, 1}, {1, 1}, {0, 0}, {20, 20}, {1, 1});
    auto [ll, ur] = Corners(child);
    ExpectNear(ll, {280, 280});
    ExpectNear(ur, {300, 300});

    // On a screen twice as large the layout keeps its canvas units and doubles in pixels.
    Screen(1080, 1920);
    EXPECT_NEAR(root->GetComponent<Canvas>()->scaleFactor(), 2.0f, 1e-5f);
    ExpectNear(root->GetComponent<Canvas>()->size(), {540, 960});
    // Screen points are pixels: (590, 590) / 2 is (295, 295), inside the child's 280..300, while
    // pixel (295, 295) is only 147.5 in canvas units.
    EXPECT_TRUE(child.ContainsScreenPoint({590, 590}));
    EXPECT_FALSE(child.ContainsScreenPoint({295, 295}));
}

TEST_F(UiFixture, HitTestingFollowsScaleAndRotationAroundThePivot) {
    // The bar is centred on (270, 480) and covers 170..370 by 470..490. The first probe is 90 to
    // the right of the centre, the second 80 above it, so a quarter turn swaps which one hits.
    RectTransform& r = Element(root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20}, {0.5f, 0.5f});
    EXPECT_TRUE(r.ContainsScreenPoint({360, 480}));
    EXPECT_FALSE(r.ContainsScreenPoint({270, 560}));

    r.transform().SetLocalEulerAngles(Vec3(0, 0, 90));  // the bar now stands upright
    EXPECT_FALSE(r.ContainsScreenPoint({360, 480}));
    EXPECT_TRUE(r.ContainsScreenPoint({270, 560}));

    r.transform().SetLocalEulerAngles(Vec3(0));
    // Half the width leaves 50 on either side of 270, so the bar ends at 320, between the two
    // probes.
    r.transform().SetLocalScale(Vec3(0.5f, 1, 1));  // scaled about the centre pivot
    EXPECT_TRUE(r.ContainsScreenPoint({315, 480}));
    EXPECT_FALSE(r.ContainsScreenPoint({330, 480}));

    // A zero scale makes the matrix impossible to invert and leaves the bar no area, so even its
    // centre must miss.
    r.transform().SetLocalScale(Vec3(0, 1, 1));
    EXPECT_FALSE(r.ContainsScreenPoint({270, 480}));
}

TEST_F(UiFixture, GroupAlphasMultiplyDownTheHierarchy) {
    RectTransform& panel = Element(root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    RectTransform& row = Element(panel.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    RectTransform& icon = Element(row.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    auto& outer = panel.gameObject().AddComponent<CanvasGroup>();
    auto& inner = row.gameObject().AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    inner.alpha = 0.4f;
    // The icon has no group of its own and takes 0.5 * 0.4 from its ancestors. The panel counts
    // its own group but not the one below it.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(icon.gameObject()), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(panel.gameObject()), 0.5f);
    inner.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(icon.gameObject()), 0.5f) << "a disabled group has no say";
    outer.alpha = 3;  // out of range counts as fully opaque
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(icon.gameObject()), 1.0f);
}

/*
 * Runs the UI tweens side by side on the components of one object and checks them midway, at their
 * end and after a kill. Each writes to its own component's fields, so they do not disturb one
 * another, and the component's address serves as the key for killing.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTweens.h"
#include "support/TestEngine.h"

using namespace engine;

TEST(UiTweens, AnimateToTheirEndAndCanBeKilledThroughTheirComponent) {
    testing_support::TestEngine t;
    GameObject& o = t.Create("Panel");
    auto& rect = o.AddComponent<RectTransform>();
    auto& group = o.AddComponent<CanvasGroup>();
    auto& image = o.AddComponent<Image>();
    auto& label = o.AddComponent<TextLabel>();
    rect.anchoredPosition = {10, 20};

    Tweens::AnchorMoveX(rect, -155, 0.5f)->SetEase(Ease::Linear);
    Tweens::Fade(group, 0, 0.5f)->SetEase(Ease::Linear);
    Tweens::Tint(image, Color(1, 0, 0, 0.5f), 0.5f)->SetEase(Ease::Linear);
    Tweens::Fade(label, 0.25f, 0.5f)->SetEase(Ease::Linear);
    Tweens::Fill(image, 0.0f, 0.5f)->SetEase(Ease::Linear);
    t.Seconds(0.25f);
    // A linear move is near -72.5 halfway; the open bounds only require that it is under way.
    EXPECT_GT(rect.anchoredPosition.x, -155);
    EXPECT_LT(rect.anchoredPosition.x, 10);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 20);
    t.Seconds(0.4f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, -155);
    EXPECT_FLOAT_EQ(group.alpha, 0);
    EXPECT_EQ(image.color, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(image.fillAmount, 0);
    EXPECT_FLOAT_EQ(label.color.a, 0.25f);
    // Fading a label takes the outline's alpha along with the text's.
    EXPECT_FLOAT_EQ(label.outlineColor.a, 0.25f);

    Tweens::AnchorMoveX(rect, 0, 0.5f);
    t.Frame(2);
    // One tween is counted, since the first move on this rectangle has already finished.
    EXPECT_EQ(Tweens::Kill(&rect), 1);
    const float stopped = rect.anchoredPosition.x;
    // Twice the tween's length, so one that survived the kill would show.
    t.Seconds(1);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, stopped);
}

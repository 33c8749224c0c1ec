#pragma once
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class RectTransform;
class CanvasGroup;
class Image;
class TextLabel;

/// Tweens of UI elements. Each is tied to the component it animates (kill them with
/// Tweens::Kill(&component)) and ends quietly when that component is destroyed.
namespace Tweens {

/// Anchored position to `end` (canvas units).
TweenHandle AnchorMove(RectTransform& rect, Vec2 end, float duration);
/// Anchored x only.
TweenHandle AnchorMoveX(RectTransform& rect, float endX, float duration);
/// Anchored y only.
TweenHandle AnchorMoveY(RectTransform& rect, float endY, float duration);
/// Group alpha to `end`.
TweenHandle Fade(CanvasGroup& group, float end, float duration);
/// Image alpha to `end`, keeping its colour.
TweenHandle Fade(Image& image, float end, float duration);
/// Text and outline alpha to `end`.
TweenHandle Fade(TextLabel& label, float end, float duration);
/// Image colour (alpha included) to `end`.
TweenHandle Tint(Image& image, Color end, float duration);
/// Text colour (alpha included) to `end`.
TweenHandle Tint(TextLabel& label, Color end, float duration);
/// Fill amount to `end`.
TweenHandle Fill(Image& image, float end, float duration);

}  // namespace Tweens
}  // namespace engine

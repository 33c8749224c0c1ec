// Screen-space UI of the GL backend: canvases with images and text labels.
#include "engine/render/FontAtlas.h"
#include "engine/render/GlRendererImpl.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"

namespace engine {

using gl::SpriteVertex;

namespace {
// Drops the depth the element's matrix yields: DrawUi's projection keeps only z from -1 to 1, so a
// tilted element could otherwise be cut by the clip planes.
Vec3 ToScreen(const Mat4& m, Vec2 p) { return Vec3(Vec2(m * Vec4(p, 0, 1)), 0); }

// Appends the rectangle a..b as two triangles. Each vertex carries its offset from `centre` and
// `half`, both taken before `m` is applied, so the shader measures rounding and fill angle in the
// element's own units. `centre` and `half` describe the whole element even when a..b is only its
// filled part, which keeps the rounding at the element's real corners.
void PushQuad(std::vector<SpriteVertex>& out, const Mat4& m, Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB, Vec4 color,
              Vec2 centre, Vec2 half) {
    const Vec2 corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    const Vec2 uvs[4] = {uvA, {uvB.x, uvA.y}, uvB, {uvA.x, uvB.y}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        out.push_back({ToScreen(m, corners[i]), color, uvs[i], Vec4(corners[i] - centre, half)});
    }
}
}  // namespace

void GlRenderer::Impl::DrawUi(const RenderFrame& f) {
    // glm::ortho divides by the width and the height, so an empty screen must stop here.
    if (f.screenWidth <= 0 || f.screenHeight <= 0) return;
    const Mat4 proj = glm::ortho(0.0f, static_cast<float>(f.screenWidth), 0.0f, static_cast<float>(f.screenHeight),
                                 -1.0f, 1.0f);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's alpha adds up as coverage: 0.5 over an opaque
    // pixel gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (Canvas* c : UiTree::CanvasesInDrawOrder(f.scenes)) DrawCanvas(*c, proj);
    // The last element may have left its mask's scissor on, which would crop later clears and
    // draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

namespace {
/// Scissors the element to the masks above it; false when they leave nothing of it to draw.
bool ClipTo(const GameObject& o) {
    Vec2 min, max;
    if (!RectMask::ClipFor(o, min, max)) {
        glDisable(GL_SCISSOR_TEST);
        return true;
    }
    // Rounds outwards so that partly covered edge pixels stay: 10.4..20.2 becomes 10..21.
    const Vec2 lo = glm::floor(min), hi = glm::ceil(max);
    if (hi.x <= lo.x || hi.y <= lo.y) return false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(lo.y), static_cast<GLsizei>(hi.x - lo.x),
              static_cast<GLsizei>(hi.y - lo.y));
    return true;
}
}  // namespace

void GlRenderer::Impl::DrawCanvas(Canvas& canvas, const Mat4& proj) {
    UiTree::VisitInDrawOrder(canvas, [&](GameObject& o) {
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt) return;
        const float groupAlpha = CanvasGroup::EffectiveAlpha(o);
        if (groupAlpha <= 0) return;
        if (!ClipTo(o)) return;
        const Mat4 m = rt->LocalToScreen();
        const Rect r = rt->rect();
        const Vec2 centre = r.center(), half = r.size * 0.5f;

        if (auto* img = o.GetComponent<Image>(); img && img->enabled()) {
            Color col = img->color;
            col.a *= groupAlpha;
            const float fill = Clamp01(img->fillAmount);
            if (col.a > 0 && fill > 0) {
                Vec2 a = r.min, b = r.max(), uvA(0), uvB(1);
                gl::SpriteDraw d;
                // A partial fill crops the quad and its texture coordinates by the same share, so
                // the picture is cut, not squeezed: at width 200 and fill 0.25 from the end, the
                // quad starts 150 in, at u = 0.75.
                if (img->fillMethod == FillMethod::Horizontal && fill < 1) {
                    if (img->fillFromEnd) {
                        a.x = b.x - r.size.x * fill;
                        uvA.x = 1 - fill;
                    } else {
                        b.x = a.x + r.size.x * fill;
                        uvB.x = fill;
                    }
                } else if (img->fillMethod == FillMethod::Vertical && fill < 1) {
                    if (img->fillFromEnd) {
                        a.y = b.y - r.size.y * fill;
                        uvA.y = 1 - fill;
                    } else {
                        b.y = a.y + r.size.y * fill;
                        uvB.y = fill;
                    }
                } else if (img->fillMethod == FillMethod::Radial360 && fill < 1) {
                    // The quad stays whole; the shader discards pixels whose clockwise angle from
                    // straight up exceeds the share, so 0.25 leaves the top right quarter.
                    d.fill = Vec3(1, fill, 0);
                }
                scratch.clear();
                PushQuad(scratch, m, a, b, uvA, uvB, col.ToVec4(), centre, half);
                d.mode = img->cornerRadius > 0 ? 3 : 0;
                d.radius = std::min(img->cornerRadius, std::min(half.x, half.y));
                d.texture = img->sprite ? TextureFor(*img->sprite) : 0;
                DrawSprites(scratch, proj, d, nullptr);
            }
        }

        if (auto* label = o.GetComponent<TextLabel>(); label && label->enabled() && !label->text.empty()) {
            FontAtlas& font = FontAtlas::Default();
            const TextLayout layout = font.Layout(label->text);
            const float size = label->fontSize;
            const size_t lines = layout.lineWidths.size();
            // The descent is negative below the baseline. With ascent 0.9, descent -0.3, line
            // height 1.2, size 20 and two lines, the block is (1.2 + 0.9 + 0.3) * 20 = 48 high;
            // Middle puts the first baseline 24 - 18 = 6 above the centre, Bottom 6 + 24 = 30
            // above the lower edge.
            const float blockH = ((static_cast<float>(lines) - 1) * layout.lineHeight + layout.ascent - layout.descent) * size;
            float baseline = 0;
            switch (label->verticalAlign) {
                case TextVerticalAlign::Top: baseline = r.max().y - layout.ascent * size; break;
                case TextVerticalAlign::Middle: baseline = centre.y + blockH * 0.5f - layout.ascent * size; break;
                case TextVerticalAlign::Bottom:
                    baseline = r.min.y - layout.descent * size + (static_cast<float>(lines) - 1) * layout.lineHeight * size;
                    break;
            }
            Color col = label->color;
            col.a *= groupAlpha;
            Color outline = label->outlineColor;
            outline.a *= groupAlpha;
            scratch.clear();
            for (const auto& q : layout.quads) {
                const float w = layout.lineWidths[static_cast<size_t>(q.line)] * size;
                float x = r.min.x;
                if (label->align == TextAlign::Center) x = centre.x - w * 0.5f;
                else if (label->align == TextAlign::Right) x = r.max().x - w;
                const Vec2 a(x + q.min.x * size, baseline + q.min.y * size);
                const Vec2 b(x + q.max.x * size, baseline + q.max.y * size);
                PushQuad(scratch, m, a, b, q.uvMin, q.uvMax, col.ToVec4(), centre, half);
            }
            gl::SpriteDraw d;
            d.mode = 2;
            d.texture = FontTexture(font);
            d.outlineColor = outline;
            // Turns pixels at the label's size into distance-field units: width 2 at size 20, with
            // pixelSize 40 and spread 8, gives 0.1 * 40 * 0.5 / 8 = 0.25. The shader lowers its
            // edge threshold of 0.5 by this, so the cap keeps that threshold above zero.
            d.outlineWidth = std::min(std::max(label->outlineWidth, 0.0f) / std::max(size, 1e-3f) *
                                          static_cast<float>(font.pixelSize()) * 0.5f / static_cast<float>(font.spread()),
                                      0.45f);
            DrawSprites(scratch, proj, d, nullptr);
        }
    });
}

}  // namespace engine

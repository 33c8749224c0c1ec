// Camera-facing effects of the GL backend: lines, trails, particles and world-space text.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlRendererImpl.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

using gl::SpriteVertex;

namespace {

// Collects the enabled components of one type over every scene of the frame, in scene order,
// keeping those whose layer bit is set in the camera's mask. The pointers are borrowed from the
// scenes, so the list is meant to be used up within the draw call that asked for it.
template <typename T>
std::vector<T*> Live(const RenderFrame& f, uint32_t mask) {
    std::vector<T*> out;
    for (Scene* s : f.scenes) {
        for (T* t : s->FindObjectsOfType<T>()) {
            // Masking the layer with 31 keeps the shift inside the 32 bits of the mask, where a
            // larger shift would be undefined; layer 33 therefore tests bit 1.
            if (t->isActiveAndEnabled() && ((mask >> (t->gameObject().layer & 31)) & 1u)) out.push_back(t);
        }
    }
    return out;
}

// Appends the triangles a-b-c and a-c-d, so the corners must be given in order around the outline;
// a crossed order would fold the shape. The default texture coordinates run from (0, 0) at a to
// (1, 1) at c.
void Quad(std::vector<SpriteVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec4 ca, Vec4 cb, Vec4 cc, Vec4 cd,
          Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {1, 1}, Vec2 ud = {0, 1}) {
    const Vec4 e(0);
    out.push_back({a, ca, ua, e});
    out.push_back({b, cb, ub, e});
    out.push_back({c, cc, uc, e});
    out.push_back({a, ca, ua, e});
    out.push_back({c, cc, uc, e});
    out.push_back({d, cd, ud, e});
}

/// A band through `pts` turned towards the eye; colour and width per point.
void Ribbon(std::vector<SpriteVertex>& out, const std::vector<Vec3>& pts, const std::vector<Vec4>& colors,
            const std::vector<float>& widths, Vec3 eye) {
    // A single point has no direction to build a band along.
    if (pts.size() < 2) return;
    std::vector<Vec3> side(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // The direction at a point runs from its previous to its next neighbour, and at the two
        // ends from the one neighbour there is. Neighbouring quads share the resulting side
        // vector, so the band has no gap at a bend.
        const Vec3 dir = SafeNormalize(pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0]);
        Vec3 s = SafeNormalize(glm::cross(dir, eye - pts[i]));
        // The cross product vanishes when neighbouring points coincide or the band points straight
        // at the eye; a fixed axis then keeps the width from collapsing.
        if (s == Vec3(0)) s = Vec3(1, 0, 0);
        side[i] = s * (widths[i] * 0.5f);
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Quad(out, pts[i] - side[i], pts[i] + side[i], pts[i + 1] + side[i + 1], pts[i + 1] - side[i + 1], colors[i],
             colors[i], colors[i + 1], colors[i + 1]);
    }
}

}  // namespace

// Uploads the vertices and draws them as one triangle list with the program that d.mode selects.
// Blend, depth and cull state are left as the caller set them, so callers here hold a BlendScope
// around the call. A null fogView turns fog off whatever d.fog says.
void GlRenderer::Impl::DrawSprites(const std::vector<SpriteVertex>& verts, const Mat4& viewProj,
                                   const gl::SpriteDraw& d, const gl::View* fogView) {
    if (verts.empty()) return;
    // The mode indexes the sprites array directly, so it is checked first. An empty vertex list
    // has already returned by then, whatever its mode.
    if (d.mode < 0 || d.mode >= kSpriteModes) throw std::logic_error("sprite look " + std::to_string(d.mode) + " unknown");
    gl::Program& sprite = sprites[d.mode];
    sprite.Use();
    sprite.Set("uViewProj", viewProj);
    sprite.Set("uOutlineColor", d.outlineColor);
    sprite.Set("uOutlineWidth", d.outlineWidth);
    sprite.Set("uRadius", d.radius);
    sprite.Set("uFill", d.fill);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.texture ? d.texture : whiteTex);
    sprite.Set("uHasTex", d.texture ? 1 : 0);
    if (d.fog && fogView && settings.fog) {
        sprite.Set("uCamPos", fogView->position);
        sprite.Set("uFogColor", Vec3(settings.fogColor.ToVec4()));
        sprite.Set("uFog", Vec3(settings.fogStartDistance, settings.fogEndDistance, 1.0f));
    } else {
        // Uniform values stay in the program between draws, so fog has to be switched off
        // explicitly or the previous draw's fog would carry over.
        sprite.Set("uFog", Vec3(0));
    }
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // Respecifying the whole buffer lets the driver hand out new storage instead of waiting for
    // earlier draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(SpriteVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    stats->drawCalls++;
    stats->triangles += static_cast<int>(verts.size() / 3);
}

namespace {
// Sets the state for see-through geometry for as long as the object lives. The destructor sets
// fixed values (blending off, depth writes, culling and depth test on) and does not restore what
// was there before, so scopes must not be nested and the surrounding code has to expect those
// values.
struct BlendScope {
    BlendScope(bool depthTest) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that it accumulates as coverage: source alpha 0.5 over a
        // target alpha of 1 gives 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Without depth writes, overlapping see-through pieces do not cut holes in each other;
        // they are still hidden by nearer solid geometry while the depth test is on.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        if (!depthTest) glDisable(GL_DEPTH_TEST);
    }
    ~BlendScope() {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
    }
};
}  // namespace

void GlRenderer::Impl::DrawLines(const RenderFrame& f, const gl::View& v) {
    for (LineRenderer* l : Live<LineRenderer>(f, v.mask)) {
        const auto& src = l->positions();
        if (src.size() < 2) continue;
        std::vector<Vec3> pts(src.begin(), src.end());
        if (!l->useWorldSpace) {
            // Only the copied points are transformed. The widths are used as they are, so scaling
            // the object does not thicken its line.
            for (Vec3& p : pts) p = l->transform().TransformPoint(p);
        }
        std::vector<float> along(pts.size(), 0);
        // Running length up to each point, so colour and width follow distance and not point
        // index. With segments of 3 and 2 the values are 0, 3, 5, and the middle point is blended
        // at 0.6.
        for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::distance(pts[i - 1], pts[i]);
        const float total = std::max(along.back(), 1e-6f);
        auto colorAt = [&](float s) { return Lerp(l->startColor, l->endColor, s / total).ToVec4(); };
        auto widthAt = [&](float s) { return Lerp(l->startWidth, l->endWidth, s / total); };
        scratch.clear();
        // This test also ensures that the dash loop below gets a positive period and moves
        // forward.
        if (l->dashLength <= 0) {
            std::vector<Vec4> cs;
            std::vector<float> ws;
            for (float s : along) {
                cs.push_back(colorAt(s));
                ws.push_back(widthAt(s));
            }
            Ribbon(scratch, pts, cs, ws, v.position);
        } else {
            // Each dash is its own short band, cut out of the polyline by length. A dash wholly
            // outside one side of the view would be clipped anyway, so it is left out: a preview
            // line can run kilometres out, far beyond the far plane or off to the side.
            const float period = l->dashLength + std::max(l->gapLength, 0.0f);
            // The view test boxes three sample points of a dash, while the band reaches half its
            // width beyond them and may bend between them; the margin covers both.
            const float margin = l->dashLength + std::max(l->startWidth, l->endWidth);
            // Kept across dashes: the distances asked for never decrease, because the gap is
            // clamped to zero or more, so the segment search moves forward and walks the polyline
            // once.
            size_t seg = 0;
            std::vector<Vec3> dp(3);
            std::vector<Vec4> dc(3);
            std::vector<float> dw(3);
            for (float start = 0; start < total; start += period) {
                // The last dash is cut at the line's end. With length 10, dash 3 and gap 1 the
                // dashes start at 0, 4 and 8, and the last one covers 8 to 10.
                const float end = std::min(start + l->dashLength, total);
                auto pointAt = [&](float s) {
                    while (seg + 2 < pts.size() && along[seg + 1] < s) ++seg;
                    // The lower bound avoids a division by zero on repeated points.
                    const float len = std::max(along[seg + 1] - along[seg], 1e-6f);
                    return pts[seg] + (pts[seg + 1] - pts[seg]) * Clamp01((s - along[seg]) / len);
                };
                const float at[3] = {start, (start + end) * 0.5f, end};
                for (int k = 0; k < 3; ++k) {
                    dp[k] = pointAt(at[k]);
                    dc[k] = colorAt(at[k]);
                    dw[k] = widthAt(at[k]);
                }
                const gl::Bounds box{glm::min(glm::min(dp[0], dp[1]), dp[2]) - Vec3(margin),
                                     glm::max(glm::max(dp[0], dp[1]), dp[2]) + Vec3(margin)};
                if (!gl::OutsideView(v.viewProj, box, v.viewport)) Ribbon(scratch, dp, dc, dw, v.position);
            }
        }
        BlendScope blend(!l->alwaysOnTop);
        gl::SpriteDraw d;
        d.fog = true;
        DrawSprites(scratch, v.viewProj, d, &v);
    }
}

void GlRenderer::Impl::DrawTrails(const RenderFrame& f, const gl::View& v) {
    for (TrailRenderer* t : Live<TrailRenderer>(f, v.mask)) {
        const auto& pts = t->points();
        if (pts.size() < 2) continue;
        std::vector<Vec3> p;
        std::vector<Vec4> c;
        std::vector<float> w;
        for (const auto& tp : pts) {
            // Age 0 takes the start colour and width, age 1 the end ones: with a trail time of 2,
            // a point laid down 0.5 ago gets 0.25. The plain time is the renderer's clock, t->time
            // the trail's duration.
            const float age = Clamp01(static_cast<float>((time - tp.time) / std::max(t->time, 1e-4f)));
            p.push_back(tp.position);
            c.push_back(Lerp(t->startColor, t->endColor, age).ToVec4());
            w.push_back(Lerp(t->startWidth, t->endWidth, age));
        }
        scratch.clear();
        Ribbon(scratch, p, c, w, v.position);
        BlendScope blend(true);
        gl::SpriteDraw d;
        d.fog = true;
        DrawSprites(scratch, v.viewProj, d, &v);
    }
}

void GlRenderer::Impl::DrawParticles(const RenderFrame& f, const gl::View& v) {
    const Mat4 camWorld = glm::inverse(v.view);
    // The first two columns of the inverse view matrix are the camera's right and up axes in world
    // space, so quads built from them face the screen.
    const Vec3 right(camWorld[0]), up(camWorld[1]);
    for (ParticleSystem* ps : Live<ParticleSystem>(f, v.mask)) {
        if (ps->particles().empty()) continue;
        scratch.clear();
        for (const Particle& p : ps->particles()) {
            const float life = Clamp01(p.age / p.lifetime);
            const float size = p.size * Lerp(1.0f, ps->endSizeFactor, life) * 0.5f;
            Color c = p.color;
            // Full alpha until the last share of the life, then linear to zero: with a share of
            // 0.25, fading starts at life 0.75 and at 0.9 the alpha is multiplied by 0.4.
            if (ps->fadeOutShare > 0) c.a *= Clamp01((1.0f - life) / ps->fadeOutShare);
            const Vec4 cv = c.ToVec4();
            Vec3 ax, ay;
            if (ps->look == ParticleLook::Streak) {
                const Vec3 dir = SafeNormalize(p.velocity);
                // The long axis follows the velocity and grows with speed: a speed of 10 adds 0.4
                // to each half. A particle at rest stands along the camera's up axis.
                ay = (dir == Vec3(0) ? up : dir) * (size + glm::length(p.velocity) * 0.04f);
                ax = SafeNormalize(glm::cross(ay, v.position - p.position)) * size * 0.35f;
            } else {
                const float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
                ax = (right * cs + up * sn) * size;
                ay = (-right * sn + up * cs) * size;
                // Paper pieces flutter: their apparent width swings as they spin.
                if (ps->look == ParticleLook::Flake) ax *= std::abs(std::cos(p.rotation * 1.7f)) * 0.9f + 0.1f;
            }
            const Vec3 o = p.position;
            Quad(scratch, o - ax - ay, o + ax - ay, o + ax + ay, o - ax + ay, cv, cv, cv, cv);
        }
        BlendScope blend(true);
        gl::SpriteDraw d;
        d.mode = ps->look == ParticleLook::Dot ? 1 : 0;
        d.fog = true;
        DrawSprites(scratch, v.viewProj, d, &v);
    }
}

// Creates the texture on first use and uploads again when the atlas version changes. The cache
// compares version and size, not which atlas it was given, so callers must pass the same one.
GLuint GlRenderer::Impl::FontTexture(FontAtlas& font) {
    if (!fontTex) {
        glGenTextures(1, &fontTex);
        glBindTexture(GL_TEXTURE_2D, fontTex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (fontVersion != font.version()) {
        glBindTexture(GL_TEXTURE_2D, fontTex);
        // Rows are tightly packed single bytes; the default alignment of 4 would skew the image
        // when the width is not a multiple of four.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The texture is made blank at its full size once; then only the rows that hold glyphs
        // are sent, so a software driver never writes (and keeps resident) the empty rest.
        if (fontTexSize != font.atlasSize()) {
            fontTexSize = font.atlasSize();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, fontTexSize, fontTexSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        }
        if (font.usedRows() > 0) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, font.atlasSize(), font.usedRows(), GL_RED, GL_UNSIGNED_BYTE,
                            font.pixels().data());
        }
        fontVersion = font.version();
    }
    return fontTex;
}

void GlRenderer::Impl::DrawWorldTexts(const RenderFrame& f, const gl::View& v) {
    auto texts = Live<TextMesh>(f, v.mask);
    if (texts.empty()) return;
    // With depth writes off, later texts paint over earlier ones, so lower orders go first; the
    // stable sort keeps equal orders in their collected sequence.
    std::stable_sort(texts.begin(), texts.end(), [](TextMesh* a, TextMesh* b) { return a->sortingOrder < b->sortingOrder; });
    FontAtlas& font = FontAtlas::Default();
    const Mat4 camWorld = glm::inverse(v.view);
    for (TextMesh* t : texts) {
        if (t->text.empty()) continue;
        const TextLayout layout = font.Layout(t->text);
        const Transform& tr = t->transform();
        const Vec3 scale = tr.lossyScale();
        // Only the x scale sizes the text, in both directions, so a non-uniform scale does not
        // stretch the glyphs.
        const float em = t->characterSize * scale.x;
        if (std::abs(em) < 1e-6f) continue;
        Vec3 right, up;
        if (t->faceCamera) {
            // Keep the text's own roll (its local z angle) while facing the camera.
            const float roll = tr.localEulerAngles().z * kDeg2Rad;
            const Vec3 cr(camWorld[0]), cu(camWorld[1]);
            right = cr * std::cos(roll) + cu * std::sin(roll);
            up = -cr * std::sin(roll) + cu * std::cos(roll);
        } else {
            right = tr.right();
            up = tr.up();
        }
        const size_t lines = layout.lineWidths.size();
        const float blockH = (static_cast<float>(lines) - 1) * layout.lineHeight + layout.ascent - layout.descent;
        // Centres the block vertically on the origin; descent is negative below the baseline. Two
        // lines with height 1.2, ascent 0.9 and descent -0.3 make a block of 2.4 and a first
        // baseline at 0.3, so the text spans 1.2 to -1.2.
        const float firstBaseline = blockH * 0.5f - layout.ascent;
        const Vec3 origin = tr.position();
        scratch.clear();
        const Vec4 col = t->color.ToVec4();
        for (const auto& q : layout.quads) {
            const float dx = -layout.lineWidths[static_cast<size_t>(q.line)] * 0.5f;
            const Vec2 a(q.min.x + dx, q.min.y + firstBaseline), b(q.max.x + dx, q.max.y + firstBaseline);
            const Vec3 p0 = origin + (right * a.x + up * a.y) * em;
            const Vec3 p1 = origin + (right * b.x + up * a.y) * em;
            const Vec3 p2 = origin + (right * b.x + up * b.y) * em;
            const Vec3 p3 = origin + (right * a.x + up * b.y) * em;
            Quad(scratch, p0, p1, p2, p3, col, col, col, col, q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax,
                 {q.uvMin.x, q.uvMax.y});
        }
        BlendScope blend(!t->alwaysOnTop);
        gl::SpriteDraw d;
        d.mode = 2;
        // Fetched after Layout, so if laying out the text changed the atlas, the new version is
        // uploaded before this draw.
        d.texture = FontTexture(font);
        d.outlineColor = t->outlineColor;
        // Converts a width given as a share of the font's pixel size into half-units of the atlas
        // spread. With pixel size 48 and spread 8, 0.1 becomes 0.3, while 0.2 would give 0.6 and
        // is capped at 0.45; negative widths count as zero.
        d.outlineWidth = std::min(std::max(t->outlineWidth, 0.0f) * static_cast<float>(font.pixelSize()) * 0.5f /
                                      static_cast<float>(font.spread()),
                                  0.45f);
        DrawSprites(scratch, v.viewProj, d, &v);
    }
}

}  // namespace engine

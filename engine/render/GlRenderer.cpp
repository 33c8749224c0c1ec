/*
 * Draws a frame with OpenGL: texture cameras first, then screen cameras by depth, then the UI.
 * Render stores the frame number, time, settings and light in Impl, where the passes read them,
 * and DrawCamera runs a camera's passes from opaque to effects through Pass, which adds up their
 * statistics. Meshes, textures and grass layouts are uploaded on first use and stamped with the
 * frame number when used; Evict ends the frame by freeing those unstamped for too long. The GL
 * context must be current for construction, drawing and destruction alike.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/GlRendererImpl.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GrassRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace gl {

namespace {
// GLSL wants the version line before anything else, so the header comes first, then the defines,
// then the body; a body must not bring its own #version. On failure the shader is deleted and the
// driver's log goes into the exception.
GLuint Compile(GLenum type, const char* body, bool gles, const char* name, const std::string& defines) {
    const std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    : "#version 330 core\n";
    const std::string text = header + defines + body;
    const char* src = text.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader '") + name + "' (" +
                                 (type == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + log);
    }
    return s;
}
}  // namespace

Program::Program(const char* vs, const char* fs, bool gles, const char* name, const std::string& defines) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, gles, name, defines);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, gles, name, defines);
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // Detached, the shader objects are really freed: the driver keeps each one's compiled source
    // for as long as it stays attached, and the linked program no longer needs it.
    glDetachShader(id_, v);
    glDetachShader(id_, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader '") + name + "' does not link: " + log);
    }
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// The old program is deleted and the other one is left with id 0, so that its destructor deletes
// nothing. Uniform locations move along because they hold just for the program they were asked
// from.
Program& Program::operator=(Program&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = o.id_;
        locations_ = std::move(o.locations_);
        o.id_ = 0;
    }
    return *this;
}

// Looks a uniform up once per program and remembers the answer, also when it is -1 for a name the
// linked program does not use. GL ignores writes to location -1, so shared code may set uniforms
// that one variant lacks.
GLint Program::Loc(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint l = glGetUniformLocation(id_, name);
    locations_.emplace(name, l);
    return l;
}

}  // namespace gl

using gl::ShaderSources;

// Builds what does not depend on the scene: the outline, grass, sky and sprite programs, the
// sprite and blade vertex arrays, the displacement buffer and the white texture. Mesh programs are
// left to MeshProgram, which compiles them on first use.
GlRenderer::Impl::Impl(bool gles) : gles(gles) {
    outline = gl::Program(ShaderSources::kOutlineVertex, ShaderSources::kOutlineFragment, gles, "outline");
    grass = gl::Program(ShaderSources::kGrassVertex, ShaderSources::kGrassFragment, gles, "grass");
    // Each sprite mode is a separate program, its MODE fixed at compile time. The sampler is set
    // once here, since a uniform keeps its value in its program.
    for (int m = 0; m < kSpriteModes; ++m) {
        sprites[m] = gl::Program(ShaderSources::kSpriteVertex, ShaderSources::kSpriteFragment, gles, "sprite",
                                 "#define MODE " + std::to_string(m) + "\n");
        sprites[m].Use();
        sprites[m].Set("uTex", 0);
    }
    sky = gl::Program(ShaderSources::kSkyVertex, ShaderSources::kSkyFragment, gles, "sky");

    // The core profile draws nothing without a vertex array bound, even when the shader reads no
    // attributes; DrawSky binds this one.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // glVertexAttribPointer records the buffer bound at that moment, so spriteVbo has to be bound
    // before these calls. Offsets come from the struct and follow changes in its layout, but the
    // attribute numbers must match the sprite shader.
    const GLsizei stride = sizeof(gl::SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(gl::SpriteVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(gl::SpriteVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(gl::SpriteVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(gl::SpriteVertex, extra)));

    // One grass blade: a tapering strip of three sections up to a tip. Indexed, so that each of
    // its seven corners is shaded once rather than once per triangle.
    const float blade[] = {-0.5f, 0, 0, 0.5f, 0, 0, -0.5f, 0.35f, 0, 0.5f, 0.35f, 0, -0.5f, 0.7f, 0, 0.5f, 0.7f, 0,
                           0, 1, 0};
    // Two triangles for each of the two lower sections and one for the tip make 5 triangles and 15
    // indices, the numbers DrawGrass uses for its draw call and statistics.
    const uint16_t tris[] = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6};
    glGenVertexArrays(1, &bladeVao);
    glGenBuffers(1, &bladeVbo);
    glGenBuffers(1, &bladeEbo);
    glBindVertexArray(bladeVao);
    glBindBuffer(GL_ARRAY_BUFFER, bladeVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof blade, blade, GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so it is made while bladeVao is
    // bound and the array is unbound before anything else can replace it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bladeEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof tris, tris, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);

    glGenBuffers(1, &dispUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, dispUbo);
    // Storage is allocated once without contents; DrawGrass overwrites it for each patch it draws.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(gl::DisplacementBlock), nullptr, GL_DYNAMIC_DRAW);
    const GLuint block = glGetUniformBlockIndex(grass.id(), "Displacement");
    if (block == GL_INVALID_INDEX) throw std::runtime_error("shader 'grass' lacks its Displacement block");
    // Binding point 0 must be the same one DrawGrass passes to glBindBufferBase. The block is tied
    // to it once, as the setting stays with the program.
    glUniformBlockBinding(grass.id(), block, 0);

    // One opaque white texel: multiplying by it leaves a colour unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex);
    glBindTexture(GL_TEXTURE_2D, whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

}

// Compiles a mesh program when a draw first asks for it, so shading kinds that do not appear cost
// no compile time. kLitPerVertex is no shader mode of its own: it builds MODE 0 with PER_VERTEX 1,
// while the others use their own number with PER_VERTEX 0.
gl::Program& GlRenderer::Impl::MeshProgram(int m) {
    gl::Program& p = meshModes[m];
    if (p.id()) return p;
    static const char* const names[kMeshModes] = {"lit", "unlit", "water", "tunnel", "lit per vertex"};
    const int mode = m == kLitPerVertex ? 0 : m;
    const std::string defines = "#define MODE " + std::to_string(mode) + "\n#define PER_VERTEX " +
                                (m == kLitPerVertex ? "1" : "0") + "\n" + ShaderSources::kMeshLighting;
    p = gl::Program(ShaderSources::kMeshVertex, ShaderSources::kMeshFragment, gles, names[m], defines);
    // glUniform calls act on the program in use, so Use() has to come before the sampler is set.
    p.Use();
    p.Set("uMainTex", 0);
    return p;
}

// Frees the raw GL names by hand, while the programs are deleted by their own destructors.
// Framebuffers, depth buffers and the font texture exist just for some entries, hence the tests.
GlRenderer::Impl::~Impl() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : textures) {
        glDeleteTextures(1, &t.tex);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [k, g] : grass_) glDeleteBuffers(1, &g.instVbo);
    glDeleteTextures(1, &whiteTex);
    if (fontTex) glDeleteTextures(1, &fontTex);
    glDeleteBuffers(1, &dispUbo);
    glDeleteBuffers(1, &bladeVbo);
    glDeleteBuffers(1, &bladeEbo);
    glDeleteVertexArrays(1, &bladeVao);
    glDeleteBuffers(1, &spriteVbo);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteVertexArrays(1, &emptyVao);
}

// Gives the GPU copy of a mesh and uploads it again when the mesh's version has changed. The frame
// stamp is renewed in either case, which keeps Evict away. DrawMeshes holds pointers to these
// entries while it uploads further meshes, so the map must not move its entries on insertion.
gl::GpuMesh& GlRenderer::Impl::Upload(const Mesh& m) {
    gl::GpuMesh& g = meshes[m.id()];
    g.lastFrame = frame;
    if (g.version == m.version()) return g;
    // Buffer names and vertex layout are set up once per mesh; later versions just replace the
    // buffers' contents.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    }
    // Binding the vertex array brings back its element buffer but not GL_ARRAY_BUFFER, which is
    // global state. That is why the vertex buffer is bound again and the index buffer is not.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices().size() * sizeof(Vertex)), m.vertices().data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices().size() * sizeof(uint32_t)),
                 m.indices().data(), GL_STATIC_DRAW);
    g.count = static_cast<GLsizei>(m.indices().size());
    g.version = m.version();
    return g;
}

// Gives the GL name for any texture. A render texture resolves to its target's colour texture, so
// a material can show what a camera drew; other textures are uploaded again when their version
// changes.
GLuint GlRenderer::Impl::TextureFor(const Texture& t) {
    if (auto* rt = dynamic_cast<const RenderTexture*>(&t)) return RenderTarget(*rt).tex;
    gl::GpuTexture& g = textures[t.id()];
    g.lastFrame = frame;
    if (g.version == t.version()) return g.tex;
    if (!g.tex) glGenTextures(1, &g.tex);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    if (auto* t2 = dynamic_cast<const Texture2D*>(&t)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t2->pixels().data());
    }
    // The default minifying filter reads mipmaps, and without them the texture would count as
    // incomplete. None are made here, so plain linear filtering is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = t.version();
    return g.tex;
}

// Creates the colour texture, depth buffer and framebuffer on the first request; DrawCamera draws
// into them and TextureFor hands the colour texture to materials. Size and depth bits are read
// just at creation, and later calls return the same objects.
gl::GpuTexture& GlRenderer::Impl::RenderTarget(const RenderTexture& rt) {
    gl::GpuTexture& g = textures[rt.id()];
    g.lastFrame = frame;
    if (g.fbo) return g;
    glGenTextures(1, &g.tex);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    // Any depth other than 16 bits gets a 24-bit buffer.
    glRenderbufferStorage(GL_RENDERBUFFER, rt.depthBits() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                          rt.width(), rt.height());
    glGenFramebuffers(1, &g.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("render texture " + std::to_string(rt.width()) + "x" + std::to_string(rt.height()) +
                                 " is incomplete (status " + std::to_string(status) + ")");
    }
    g.version = rt.version();
    return g;
}

// An entry last used in frame 100 is still kept in frame 399 and freed in frame 400. Freeing a
// mesh or an image texture that is still alive costs no more than a new upload, because the next
// use finds no entry and builds one.
void GlRenderer::Impl::Evict() {
    // Resources unused for a few seconds belong to destroyed meshes and textures.
    constexpr uint64_t kKeepFrames = 300;
    std::erase_if(meshes, [&](auto& kv) {
        if (frame - kv.second.lastFrame < kKeepFrames) return false;
        glDeleteVertexArrays(1, &kv.second.vao);
        glDeleteBuffers(1, &kv.second.vbo);
        glDeleteBuffers(1, &kv.second.ebo);
        return true;
    });
    std::erase_if(textures, [&](auto& kv) {
        if (frame - kv.second.lastFrame < kKeepFrames) return false;
        glDeleteTextures(1, &kv.second.tex);
        if (kv.second.fbo) glDeleteFramebuffers(1, &kv.second.fbo);
        if (kv.second.depth) glDeleteRenderbuffers(1, &kv.second.depth);
        return true;
    });
    std::erase_if(grass_, [&](auto& kv) {
        // Grass entries also go as soon as their component is dead, without waiting out the
        // frames.
        if (!kv.second.owner.expired() && frame - kv.second.lastFrame < kKeepFrames) return false;
        glDeleteBuffers(1, &kv.second.instVbo);
        return true;
    });
}

namespace {
// The material properties read for every draw, numbered once.
const Material::Id kDeepColor = Material::Property("_DeepColor");
const Material::Id kTint = Material::Property("_Tint");
const Material::Id kTint1 = Material::Property("_Tint1");
const Material::Id kTransparency = Material::Property("_Transparency");
const Material::Id kBaseColor = Material::Property("_BaseColor");
const Material::Id kFields = Material::Property("_DisplacementTransformations");
const Material::Id kFieldInverses = Material::Property("_DisplacementTransformationsInverse");
const Material::Id kFieldCount = Material::Property("_DisplacementCount");
const Material::Id kSphereFieldCount = Material::Property("_DisplacementSphereCount");

// Lists the active, enabled components of the frame's scenes, scene by scene. The order matters:
// Render takes the first light it gets, and its stable sort keeps this order for cameras of equal
// depth.
template <typename T>
std::vector<T*> Collect(const RenderFrame& f) {
    std::vector<T*> out;
    for (Scene* s : f.scenes) {
        for (T* t : s->FindObjectsOfType<T>()) {
            if (t->isActiveAndEnabled()) out.push_back(t);
        }
    }
    return out;
}

// A layer of 5 is tested against bit 5 of the mask, value 32. The & 31 keeps the shift below 32,
// beyond which it would be undefined.
bool Visible(const Component& c, uint32_t mask) { return (mask >> (c.gameObject().layer & 31)) & 1u; }

/// Where a patch's blade tips can be: its rectangle in world space, raised by the tallest blade.
gl::Bounds PatchBounds(const GrassRenderer& p) {
    const Mat4& model = p.transform().localToWorldMatrix();
    const Vec2 half = p.areaSize * 0.5f;
    gl::Bounds b = gl::Bounds::Of(model, Vec3(-half.x, 0, -half.y), Vec3(half.x, 0, half.y));
    // A negative blade height counts as zero, so the box cannot turn inside out.
    b.max.y += std::max(p.bladeHeight, 0.0f) * gl::kTallestBlade;
    return b;
}

/// World bounds of a mesh renderer's mesh.
gl::Bounds DrawBounds(const MeshRenderer& r) {
    return gl::Bounds::Of(r.transform().localToWorldMatrix(), r.mesh->boundsMin(), r.mesh->boundsMax());
}
}  // namespace

namespace gl {

// Under a rotation any corner can become the outermost, so all eight are transformed. Bits 0, 1
// and 2 of i choose x, y and z: i = 5 gives (hi.x, lo.y, hi.z). The result encloses the turned box
// and may be larger than the mesh needs.
Bounds Bounds::Of(const Mat4& m, const Vec3& lo, const Vec3& hi) {
    Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vec3 w(m * Vec4(corner, 1));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

// Boxes that merely touch count as overlapping.
bool Bounds::Overlaps(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
}

// Tells whether a box is certainly out of sight. The test leans towards drawing: a box near a
// corner of the view can be invisible and still pass, because no single plane has all its corners
// outside. The margin, in pixels, widens the sides: 8 pixels on a width of 800 give sx = 1 + 16 /
// 800 = 1.02.
bool OutsideView(const Mat4& viewProj, const Bounds& box, Vec2 viewport, float margin) {
    const float sx = 1 + 2 * margin / std::max(viewport.x, 1.0f);
    const float sy = 1 + 2 * margin / std::max(viewport.y, 1.0f);
    // Outside when all eight corners are beyond the same one of the six planes.
    int out[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                          (i & 4) ? box.max.z : box.min.z);
        const Vec4 c = viewProj * Vec4(corner, 1);
        // Compared with w instead of divided by it, since w is negative behind the camera and a
        // division would flip the sides.
        out[0] += c.x < -sx * c.w;
        out[1] += c.x > sx * c.w;
        out[2] += c.y < -sy * c.w;
        out[3] += c.y > sy * c.w;
        out[4] += c.z < -c.w;
        out[5] += c.z > c.w;
    }
    for (int n : out) {
        if (n == 8) return true;
    }
    return false;
}

// Packs the displacement fields that can touch a patch to the front of the block. Sphere fields
// come first in the material's arrays and the loop keeps the order, so counts[1] can still say how
// many of the kept ones are spheres. With 4 fields, 2 of them spheres, and the first out of reach,
// the counts become 3 and 1.
DisplacementBlock FieldsReaching(const Material& m, const Bounds& patch) {
    DisplacementBlock block{};
    const auto* forward = m.GetMatrixArray(kFields);
    const auto* inverse = m.GetMatrixArray(kFieldInverses);
    // A missing array counts as empty and the shorter one sets the limit, so a count set too high
    // in the material cannot index past either.
    const int available = static_cast<int>(std::min(forward ? forward->size() : 0, inverse ? inverse->size() : 0));
    const int count = std::min({std::clamp(m.GetInt(kFieldCount), 0, kMaxFields), available});
    const int spheres = std::clamp(m.GetInt(kSphereFieldCount), 0, count);
    // A sphere field bends the tips inside its unit sphere, a box field those inside its unit
    // cube; a field whose bounds miss the patch adds nothing, so the shader never sees it.
    int kept = 0, keptSpheres = 0;
    for (int i = 0; i < count; ++i) {
        const float reach = i < spheres ? 1.0f : 0.5f;
        const Mat4& fm = (*forward)[static_cast<size_t>(i)];
        if (!Bounds::Of(fm, Vec3(-reach), Vec3(reach)).Overlaps(patch)) continue;
        block.forward[kept] = fm;
        block.inverse[kept] = (*inverse)[static_cast<size_t>(i)];
        ++kept;
        if (i < spheres) ++keptSpheres;
    }
    block.counts[0] = kept;
    block.counts[1] = keptSpheres;
    return block;
}

// Share of a patch's blades to draw: all up to kFullGrassDistance, then falling as 1 / distance,
// so half at twice that distance unless kFarGrassDensity is higher. Written as a negated
// comparison, the test also gives 1 for a distance that is not a number.
float GrassDensity(float distance) {
    if (!(distance > kFullGrassDistance)) return 1.0f;
    return std::max(kFullGrassDistance / distance, kFarGrassDensity);
}

}  // namespace gl

void GlRenderer::Impl::DrawSky(const gl::View& v) {
    // The sky is still tested against depth but does not write it, so later passes meet the depth
    // of the scene itself.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky.Use();
    sky.Set("uInvViewProj", glm::inverse(v.viewProj));
    sky.Set("uSkyTop", Vec3(settings.skyTop.ToVec4()));
    sky.Set("uSkyHorizon", Vec3(settings.skyHorizon.ToVec4()));
    sky.Set("uSkyBottom", Vec3(settings.skyBottom.ToVec4()));
    sky.Set("uSunDir", lightDir);
    sky.Set("uLightColor", Vec3(lightColor.ToVec4()));
    glBindVertexArray(emptyVao);
    // No buffer feeds these three vertices, so the vertex shader has to place them itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats->drawCalls++;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Draws the opaque or the transparent meshes of a view: collect and cull, sort, gather decals,
// then draw. Outlines and decals belong to the opaque pass. On return culling is on, blending off
// and depth writing on, the state the following passes start from.
void GlRenderer::Impl::DrawMeshes(const RenderFrame& f, const gl::View& v, bool transparent) {
    struct Item {
        MeshRenderer* r;
        float dist;
        gl::Bounds bounds;
        Outline* outline;  // drawn after the mesh, opaque pass only
    };
    std::vector<Item> items;
    for (MeshRenderer* r : Collect<MeshRenderer>(f)) {
        if (!r->mesh || !r->material || r->material->transparent() != transparent || !Visible(*r, v.mask)) continue;
        if (r->material->shader() == ShaderKind::Grass) continue;  // grass materials drive GrassRenderer patches only
        Outline* o = transparent ? nullptr : r->gameObject().GetComponentInParent<Outline>();
        // A disabled outline or one without width is treated as none.
        if (o && !(o->isActiveAndEnabled() && o->width > 0)) o = nullptr;
        if (o) o->needsUpdate = false;
        const gl::Bounds bounds = DrawBounds(*r);
        // The outline's width serves as the margin, so a mesh just past the edge is still drawn
        // while its outline reaches into the picture.
        if (gl::OutsideView(v.viewProj, bounds, v.viewport, o ? o->width : 0.0f)) {
            // Still in use: keep its buffers for when it comes back into view.
            if (auto g = meshes.find(r->mesh->id()); g != meshes.end()) g->second.lastFrame = frame;
            continue;
        }
        // Opaque draws go nearest first by their box's nearest point (a ground tile's origin says
        // little about where it is); blended ones back to front by their origin.
        const float dist = transparent ? glm::distance(v.position, r->transform().position())
                                       : glm::distance(v.position, glm::clamp(v.position, bounds.min, bounds.max));
        items.push_back({r, dist, bounds, o});
    }
    if (items.empty()) return;
    if (transparent) {
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.dist > b.dist; });
    } else {
        // Nearest first within a queue: the depth test then rejects hidden pixels before they are shaded.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            // The queue outranks distance: a mesh in queue 1 is drawn before one in queue 2 even
            // when it is farther away.
            const int qa = a.r->material->renderQueue, qb = b.r->material->renderQueue;
            return qa != qb ? qa < qb : a.dist < b.dist;
        });
    }

    // Decals and blob shadows, nearest first, up to the shader's limit.
    struct Decal {
        Mat4 m;
        Color color;
        Vec4 params;
        float dist;
        const GameObject* caster;  // blob shadows only
        Vec4 shadowAt, shadowFade;  // blob shadows: centre and 1 / radius; 1 / reach and opacity
        gl::Bounds bounds;          // the box it projects into
    };
    std::vector<Decal> decals;
    if (!transparent) {
        for (DecalProjector* d : Collect<DecalProjector>(f)) {
            if (!d->material) continue;
            const Transform& t = d->transform();
            // Tiny lower limits here and below keep the divisions finite for a size, depth or
            // softness of zero.
            const float s = std::max(d->orthographicSize, 1e-4f);
            const Mat4 toLocal = glm::inverse(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()));
            // Brings the projection box to -1..1 in x and y and 0..1 in z. With size 2 and depth
            // 4, a point 1 m to the right and 2 m ahead becomes (0.5, 0, 0.5).
            const Mat4 m = glm::scale(Mat4(1), Vec3(1 / s, 1 / s, 1 / std::max(d->depth, 1e-4f))) * toLocal;
            decals.push_back({m, d->material->color(), Vec4(Clamp01(d->innerRadius), std::max(d->softness, 1e-3f), 0, 0),
                              glm::distance(v.position, t.position()), nullptr, {}, {}, {}});
        }
        for (BlobShadow* b : Collect<BlobShadow>(f)) {
            const Vec3 p = b->transform().position();
            // The shadow looks straight down, so world z serves as its up direction; y would be
            // parallel to the view and define no rotation.
            const Quat down = LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1));
            const Mat4 toLocal = glm::inverse(glm::translate(Mat4(1), p) * glm::mat4_cast(down));
            const float r = std::max(b->radius, 1e-4f);
            const Mat4 m = glm::scale(Mat4(1), Vec3(1 / r, 1 / r, 1 / std::max(b->maxDistance, 1e-3f))) * toLocal;
            const float reach = std::max(b->maxDistance, 1e-3f);
            // The matrix is used just to find the shadow's box; drawing takes the centre, 1 /
            // radius, 1 / reach and opacity. A caster that is not null marks the entry as a blob
            // shadow.
            decals.push_back({m, Color(0, 0, 0, Clamp01(b->opacity)), Vec4(0), glm::distance(v.position, p),
                              &b->gameObject(), Vec4(p, 1 / r), Vec4(1 / reach, Clamp01(b->opacity), 0, 0), {}});
        }
        std::stable_sort(decals.begin(), decals.end(), [](const Decal& a, const Decal& b) { return a.dist < b.dist; });
        // Projectors and shadows share this limit. The sort has to come first so that the farthest
        // are the ones dropped.
        if (decals.size() > 12) decals.resize(12);
        // The inverse takes the unit box back to world space, where it can be compared with mesh
        // bounds.
        for (Decal& d : decals) d.bounds = gl::Bounds::Of(glm::inverse(d.m), Vec3(-1, -1, 0), Vec3(1, 1, 1));
    }

    // Per draw only the decals whose box meets the mesh, in their order: the shader's loop then
    // runs for those alone (a blob shadow never darkens its own caster).
    std::vector<Mat4> dm;
    // Kept outside the lambda and cleared per mesh, so their memory is reused from draw to draw.
    std::vector<Vec4> dc, dp, sa, sf;
    const auto uploadDecals = [&](gl::Program& mesh, const MeshRenderer& r, const gl::Bounds& box) {
        dm.clear();
        dc.clear();
        dp.clear();
        sa.clear();
        sf.clear();
        if (r.receiveDecals && !decals.empty()) {
            for (const Decal& d : decals) {
                if (!d.bounds.Overlaps(box)) continue;
                // Projectors and blob shadows go to separate uniform arrays. A shadow also skips
                // children of its caster, so a body made of several meshes does not darken itself.
                if (!d.caster) {
                    dm.push_back(d.m);
                    dc.push_back(d.color.ToVec4());
                    dp.push_back(d.params);
                } else if (&r.gameObject() != d.caster && !r.transform().IsChildOf(d.caster->transform())) {
                    sa.push_back(d.shadowAt);
                    sf.push_back(d.shadowFade);
                }
            }
        }
        // Projected decals blend in their order; blob shadows darken by the strongest one.
        if (!dm.empty()) {
            glUniformMatrix4fv(mesh.Loc("uDecalM"), static_cast<GLsizei>(dm.size()), GL_FALSE, &dm[0][0][0]);
            glUniform4fv(mesh.Loc("uDecalColor"), static_cast<GLsizei>(dc.size()), &dc[0][0]);
            glUniform4fv(mesh.Loc("uDecalParams"), static_cast<GLsizei>(dp.size()), &dp[0][0]);
        }
        if (!sa.empty()) {
            glUniform4fv(mesh.Loc("uShadowAt"), static_cast<GLsizei>(sa.size()), &sa[0][0]);
            glUniform4fv(mesh.Loc("uShadowFade"), static_cast<GLsizei>(sf.size()), &sf[0][0]);
        }
        // The counts are sent even when zero: uniforms keep their values between draws, and the
        // previous mesh's decals would otherwise appear on this one.
        mesh.Set("uDecalCount", static_cast<int>(dm.size()));
        mesh.Set("uShadowCount", static_cast<int>(sa.size()));
    };

    // What every mesh of the view shares, set on each program the first time the pass uses it.
    bool viewSet[kMeshModes] = {};
    const auto setView = [&](gl::Program& mesh) {
        mesh.Set("uViewProj", v.viewProj);
        mesh.Set("uCamPos", v.position);
        mesh.Set("uLightDir", lightDir);
        mesh.Set("uLightColor", Vec3(lightColor.ToVec4()));
        mesh.Set("uAmbSky", Vec3(settings.ambientSky.ToVec4()));
        mesh.Set("uAmbGround", Vec3(settings.ambientGround.ToVec4()));
        mesh.Set("uFogColor", Vec3(settings.fogColor.ToVec4()));
        mesh.Set("uFog", Vec3(settings.fogStartDistance, settings.fogEndDistance, settings.fog ? 1.0f : 0.0f));
        mesh.Set("uSkyTop", Vec3(settings.skyTop.ToVec4()));
        mesh.Set("uSkyHorizon", Vec3(settings.skyHorizon.ToVec4()));
        mesh.Set("uTime", time);
    };
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces test depth without writing it, so one drawn earlier cannot hide
        // another that overlaps it.
        glDepthMask(GL_FALSE);
    }
    glActiveTexture(GL_TEXTURE0);

    struct OutlineDraw {
        Mat4 model;
        glm::mat3 normalMat;
        const gl::GpuMesh* mesh;
        const Outline* o;
    };
    // Holds pointers to Upload's entries until the loop has drawn everything else.
    std::vector<OutlineDraw> seeThrough;
    // Draws the mesh a second time, widened by uWidth, with its front faces culled. The back faces
    // that remain lie behind the mesh already in the depth buffer, so just the rim beyond its
    // silhouette shows. Back-face culling is restored afterwards for the next mesh.
    const auto drawOutline = [&](const OutlineDraw& d) {
        outline.Use();
        outline.Set("uModel", d.model);
        outline.Set("uNormalMat", d.normalMat);
        outline.Set("uViewProj", v.viewProj);
        outline.Set("uViewport", v.viewport);
        outline.Set("uWidth", d.o->width);
        outline.Set("uColor", d.o->color);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
        glCullFace(GL_BACK);
        stats->drawCalls++;
    };
    for (const Item& it : items) {
        MeshRenderer& r = *it.r;
        const Material& mat = *r.material;
        const Mat4& model = r.transform().localToWorldMatrix();
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // halves a normal's x part.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
        int mode = 0;
        switch (mat.shader()) {
            case ShaderKind::Lit: mode = 0; break;
            case ShaderKind::Unlit: mode = 1; break;
            case ShaderKind::Water: mode = 2; break;
            case ShaderKind::Tunnel: mode = 3; break;
            case ShaderKind::Grass: continue;  // left out when collected
        }
        // Per-vertex light is kept to one-sided surfaces, since which side faces the camera is
        // known in the fragment shader and not in the vertex shader.
        const bool perVertex = mode == 0 && lightPerVertex && !mat.doubleSided;
        const int program = perVertex ? kLitPerVertex : mode;
        gl::Program& mesh = MeshProgram(program);
        // Needed for every item, because an outline drawn after the previous mesh leaves its own
        // program in use.
        mesh.Use();
        if (!viewSet[program]) {
            setView(mesh);
            viewSet[program] = true;
        }
        mesh.Set("uModel", model);
        mesh.Set("uNormalMat", normalMat);
        mesh.Set("uColor", mat.color());
        if (mode == 2) mesh.Set("uColor2", mat.GetColor(kDeepColor, Color(0.05f, 0.35f, 0.6f)));
        if (mode == 3) {
            mesh.Set("uColor2", mat.GetColor(kTint));
            mesh.Set("uColor3", mat.GetColor(kTint1));
            mesh.Set("uTransparency", mat.GetFloat(kTransparency, 1.0f));
        }
        uploadDecals(mesh, r, it.bounds);
        if (auto tex = mat.GetTexture(Material::MainTexProperty())) {
            glBindTexture(GL_TEXTURE_2D, TextureFor(*tex));
            // Wrapping belongs to the texture object, and TextureFor sets clamping on upload, so
            // repeat is set after each bind.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            mesh.Set("uHasTex", 1);
            mesh.Set("uUvOffset", mat.GetTextureOffset(Material::MainTexProperty()));
        } else {
            mesh.Set("uHasTex", 0);
            // Cleared explicitly, as the program still holds the offset of the last textured mesh.
            mesh.Set("uUvOffset", Vec2(0));
        }
        if (mat.doubleSided || mode == 3) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        // Comes before the vertex array is bound, since Upload may bind another one and also
        // settles the index count.
        gl::GpuMesh& g = Upload(*r.mesh);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        stats->drawCalls++;
        stats->triangles += g.count / 3;

        if (Outline* o = it.outline) {
            // A see-through outline blends with what is behind it, so it waits for the rest.
            if (o->color.a < 1) seeThrough.push_back({model, normalMat, &g, o});
            else drawOutline({model, normalMat, &g, o});
        }
    }
    if (!seeThrough.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (const OutlineDraw& d : seeThrough) drawOutline(d);
        glDisable(GL_BLEND);
    }
    glEnable(GL_CULL_FACE);
    if (transparent) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Draws each visible patch with one instanced call: the blade mesh is shared, and a buffer per
// patch holds one Vec4 for each blade. Density and width depend on the camera, so they are worked
// out per view, while the layout stays cached.
void GlRenderer::Impl::DrawGrass(const RenderFrame& f, const gl::View& v) {
    auto patches = Collect<GrassRenderer>(f);
    if (patches.empty()) return;
    grass.Use();
    grass.Set("uViewProj", v.viewProj);
    grass.Set("uTime", time);
    grass.Set("uCamPos", v.position);
    grass.Set("uLightColor", Vec3(lightColor.ToVec4()));
    grass.Set("uAmbSky", Vec3(settings.ambientSky.ToVec4()));
    grass.Set("uFogColor", Vec3(settings.fogColor.ToVec4()));
    grass.Set("uFog", Vec3(settings.fogStartDistance, settings.fogEndDistance, settings.fog ? 1.0f : 0.0f));
    // Blades are flat strips and have to show from both sides.
    glDisable(GL_CULL_FACE);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, dispUbo);
    for (GrassRenderer* p : patches) {
        if (!p->material || p->material->shader() != ShaderKind::Grass || !Visible(*p, v.mask)) continue;
        GrassCache& c = grass_[p];
        // The cache is keyed by address, and a new component may get the address of a destroyed
        // one. Comparing the owner's life token tells them apart; a changed layoutVersion rebuilds
        // the blades as well.
        if (c.owner.expired() || c.owner.lock() != p->Life() || c.layoutVersion != p->layoutVersion) {
            // Seeded from the patch, so a layout rebuilt after eviction comes out the same.
            Random rng(p->seed);
            std::vector<Vec4> inst;
            inst.reserve(static_cast<size_t>(std::max(p->bladeCount, 0)));
            // The limit of four tries per blade ends the loop under a strict mask. For 1000 blades
            // and a mask that accepts a tenth of the area, 4000 tries yield about 400 blades.
            for (int i = 0, tries = 0; i < p->bladeCount && tries < p->bladeCount * 4; ++tries) {
                const Vec2 xz((rng.Value() - 0.5f) * p->areaSize.x, (rng.Value() - 0.5f) * p->areaSize.y);
                if (p->mask && !p->mask(xz)) continue;
                // Position in the patch's plane, a height factor and a random value. The factor
                // stays within kTallestBlade, on which PatchBounds relies for the top of its box.
                inst.emplace_back(xz.x, xz.y, rng.Range(0.6f, gl::kTallestBlade), rng.Value());
                ++i;
            }
            if (!c.instVbo) glGenBuffers(1, &c.instVbo);
            glBindBuffer(GL_ARRAY_BUFFER, c.instVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(Vec4)), inst.data(),
                         GL_STATIC_DRAW);
            c.count = static_cast<GLsizei>(inst.size());
            c.layoutVersion = p->layoutVersion;
            c.owner = p->Life();
        }
        // Stamped before the view test, so a patch that is out of sight keeps its buffer for when
        // the camera turns back.
        c.lastFrame = frame;
        const gl::Bounds bounds = PatchBounds(*p);
        if (gl::OutsideView(v.viewProj, bounds, v.viewport)) continue;
        const Material& m = *p->material;
        // Uses the same bounds as the view test, so fields away from this patch are not sent.
        const gl::DisplacementBlock block = gl::FieldsReaching(m, bounds);
        glBindBuffer(GL_UNIFORM_BUFFER, dispUbo);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
        // Blades are laid out in random order, so the first part of the list thins a patch evenly.
        const float density = gl::GrassDensity(glm::distance(v.position, glm::clamp(v.position, bounds.min, bounds.max)));
        const auto drawn = std::max<GLsizei>(1, static_cast<GLsizei>(static_cast<float>(c.count) * density + 0.5f));
        grass.Set("uModel", p->transform().localToWorldMatrix());
        grass.Set("uHeight", p->bladeHeight);
        // Fewer blades are drawn wider to hide the thinning: at a density of 0.25 each is twice as
        // wide, so the covered area drops to a half rather than a quarter.
        grass.Set("uWidth", p->bladeWidth / std::sqrt(density));
        grass.Set("uColor", m.color());
        grass.Set("uBaseColor", m.GetColor(kBaseColor, Color(0.25f, 0.55f, 0.2f)));
        glBindVertexArray(bladeVao);
        glBindBuffer(GL_ARRAY_BUFFER, c.instVbo);
        glEnableVertexAttribArray(4);
        // Set again for every patch, because bladeVao is shared and the instance buffer differs.
        // The divisor of 1 makes the attribute advance per blade instead of per vertex.
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4), nullptr);
        glVertexAttribDivisor(4, 1);
        glDrawElementsInstanced(GL_TRIANGLES, 15, GL_UNSIGNED_SHORT, nullptr, drawn);
        stats->drawCalls++;
        stats->triangles += 5 * drawn;
    }
    glEnable(GL_CULL_FACE);
}

const char* RenderPassName(RenderPass pass) {
    switch (pass) {
        case RenderPass::Opaque: return "opaque";
        case RenderPass::Grass: return "grass";
        case RenderPass::Sky: return "sky";
        case RenderPass::Transparent: return "transparent";
        case RenderPass::Effects: return "effects";
        case RenderPass::Ui: return "ui";
    }
    return "?";
}

// Runs one pass and credits it with the growth of the draw and triangle counters, added up because
// several cameras may run the same pass in a frame. For timing, glFinish before and after makes
// the GPU complete its queue, so the span covers this pass's work; it stalls the pipeline and is
// therefore skipped when timing is off.
template <typename Fn>
void GlRenderer::Impl::Pass(RenderPass pass, Fn&& draw) {
    using Clock = std::chrono::steady_clock;
    const int draws = stats->drawCalls, triangles = stats->triangles;
    if (timePasses) glFinish();
    const auto start = Clock::now();
    draw();
    if (timePasses) glFinish();
    RenderStats::Pass& p = stats->passes[static_cast<int>(pass)];
    p.drawCalls += stats->drawCalls - draws;
    p.triangles += stats->triangles - triangles;
    if (timePasses) p.milliseconds += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Draws one camera's whole picture. The order matters: opaque meshes and grass fill the depth
// buffer, the sky takes the uncovered pixels, and transparent meshes and effects then blend over a
// finished background.
void GlRenderer::Impl::DrawCamera(const RenderFrame& f, const Camera& cam, int screenW, int screenH) {
    gl::View v;
    v.camera = &cam;
    int w = screenW, h = screenH;
    if (cam.targetTexture) {
        gl::GpuTexture& t = RenderTarget(*cam.targetTexture);
        // RenderTarget leaves framebuffer 0 bound when it has just created a target, so the
        // binding has to follow that call.
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        w = cam.targetTexture->width();
        h = cam.targetTexture->height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, w, h);
    v.viewport = Vec2(w, h);
    v.view = cam.worldToCameraMatrix();
    // The aspect comes from the size really drawn to, which for the screen is the frame's size
    // passed in rather than Screen's.
    v.proj = glm::perspectiveLH_NO(cam.fieldOfView * kDeg2Rad, static_cast<float>(w) / static_cast<float>(h),
                                   cam.nearClipPlane, cam.farClipPlane);
    v.viewProj = v.proj * v.view;
    v.position = cam.transform().position();
    v.mask = cam.cullingMask;

    const Color bg = cam.clearFlags == CameraClear::SolidColor ? cam.backgroundColor : settings.skyHorizon;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    // glClear obeys the depth mask: with writing off, the old depth values would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Pass(RenderPass::Opaque, [&] { DrawMeshes(f, v, false); });
    Pass(RenderPass::Grass, [&] { DrawGrass(f, v); });
    // The sky goes in after the opaque scene so that it only shades the pixels left uncovered.
    if (cam.clearFlags == CameraClear::Sky) Pass(RenderPass::Sky, [&] { DrawSky(v); });
    Pass(RenderPass::Transparent, [&] { DrawMeshes(f, v, true); });
    Pass(RenderPass::Effects, [&] {
        DrawTrails(f, v);
        DrawLines(f, v);
        DrawParticles(f, v);
        DrawWorldTexts(f, v);
    });
    stats->cameras++;
}

GlRenderer::GlRenderer(bool gles) : impl_(std::make_unique<Impl>(gles)) {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Software drivers start with lighting per vertex, which costs less than per pixel. Render
    // copies the setting into Impl every frame, so a later change takes effect with the next one.
    lightPerVertex = IsSoftwareDriver(r ? r : "");
}

// Looks for the known names anywhere in the text, since drivers add details around them; upper and
// lower case must match.
bool GlRenderer::IsSoftwareDriver(const std::string& rendererName) {
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"}) {
        if (rendererName.find(soft) != std::string::npos) return true;
    }
    return false;
}
GlRenderer::~GlRenderer() = default;

std::string GlRenderer::DescribeContext() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

// Draws one frame, taking the state that all cameras share first. Statistics start from zero and
// im.stats points at them, which must happen before any pass runs.
void GlRenderer::Render(const RenderFrame& f) {
    Impl& im = *impl_;
    stats_ = {};
    im.stats = &stats_;
    im.timePasses = timePasses;
    im.lightPerVertex = lightPerVertex;
    // Raised before anything is uploaded, so the stamps made in this frame carry the number Evict
    // compares with.
    im.frame++;
    im.time = f.time;
    im.settings = f.activeScene ? RenderSettings::Of(*f.activeScene) : RenderSettings{};
    // A dim light from above stands in when the scenes have none; otherwise the first active light
    // replaces both values.
    im.lightDir = SafeNormalize(Vec3(0.3f, -1, 0.4f));
    im.lightColor = Color(0.4f, 0.4f, 0.4f);
    for (Light* l : Collect<Light>(f)) {
        im.lightDir = SafeNormalize(l->transform().forward());
        im.lightColor = Color(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity);
        break;
    }

    glEnable(GL_DEPTH_TEST);
    // GL_LEQUAL lets pixels at exactly the cleared depth of 1 pass, which GL_LESS would refuse.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind so that cross(b - a, c - a) points out; in the left-handed view that is
    // clockwise on screen.
    glFrontFace(GL_CW);

    auto cams = Collect<Camera>(f);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
        // Texture cameras go first, so a screen camera showing their pictures in the same frame
        // gets the new ones.
        if (static_cast<bool>(a->targetTexture) != static_cast<bool>(b->targetTexture)) return a->targetTexture != nullptr;
        return a->depth < b->depth;
    });
    bool screenDrawn = false;
    for (Camera* c : cams) {
        // A screen without area is skipped, which also avoids dividing by a height of zero for the
        // aspect.
        if (!c->targetTexture && (f.screenWidth <= 0 || f.screenHeight <= 0)) continue;
        // TakeDrawTurn uses up the request, so it is asked right before drawing and not while
        // sorting.
        if (c->targetTexture && !c->TakeDrawTurn()) continue;
        im.DrawCamera(f, *c, f.screenWidth, f.screenHeight);
        screenDrawn = screenDrawn || !c->targetTexture;
    }
    // The last camera may have left a texture's framebuffer and viewport in place; the UI needs
    // those of the screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.screenWidth, f.screenHeight);
    if (!screenDrawn) {
        // No camera draws the screen: show the sky colour rather than stale pixels.
        const Color c = im.settings.skyHorizon;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    im.Pass(RenderPass::Ui, [&] { im.DrawUi(f); });
    // Comes last, when all that this frame used carries its stamp.
    im.Evict();
}

// Reads four bytes per pixel from the screen's framebuffer. GL returns the bottom row first, so
// callers that want the top row first must flip the result. The size is multiplied as size_t,
// which keeps large pictures from overflowing int.
std::vector<uint8_t> GlRenderer::ReadScreenPixels(int width, int height) const {
    if (width <= 0 || height <= 0) throw std::invalid_argument("ReadScreenPixels: size must be positive");
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

}  // namespace engine

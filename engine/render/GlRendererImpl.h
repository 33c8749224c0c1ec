#pragma once
// Internal to the GL backend: shared by its translation units only.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Texture;
class RenderTexture;
class Canvas;
class FontAtlas;

namespace gl {

/// A linked program with its uniform locations looked up once.
class Program {
public:
    Program() = default;
    Program(const char* vs, const char* fs, bool gles, const char* name, const std::string& defines = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    Program(Program&& o) noexcept : id_(o.id_), locations_(std::move(o.locations_)) { o.id_ = 0; }
    Program& operator=(Program&& o) noexcept;

    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Loc(const char* name);
    void Set(const char* name, int v) { glUniform1i(Loc(name), v); }
    void Set(const char* name, float v) { glUniform1f(Loc(name), v); }
    void Set(const char* name, Vec2 v) { glUniform2f(Loc(name), v.x, v.y); }
    void Set(const char* name, Vec3 v) { glUniform3f(Loc(name), v.x, v.y, v.z); }
    void Set(const char* name, Vec4 v) { glUniform4f(Loc(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const Color& c) { glUniform4f(Loc(name), c.r, c.g, c.b, c.a); }
    void Set(const char* name, const Mat4& m) { glUniformMatrix4fv(Loc(name), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(Loc(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
};

struct GpuTexture {
    GLuint tex = 0, fbo = 0, depth = 0;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
};

/// Vertex of the sprite program (UI, lines, trails, particles, world text).
struct SpriteVertex {
    Vec3 pos;
    Vec4 color;
    Vec2 uv;
    Vec4 extra;
};

/// Per-draw settings of the sprite program.
struct SpriteDraw {
    int mode = 0;  // 0 plain or textured, 1 soft dot, 2 text, 3 rounded box
    GLuint texture = 0;
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;
    float radius = 0;
    Vec3 fill{0};
    bool fog = false;
};

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 min, max;
    /// The box around the local box lo..hi carried by `m`.
    static Bounds Of(const Mat4& m, const Vec3& lo, const Vec3& hi);
    bool Overlaps(const Bounds& o) const;
};

/// Whether a world box lies wholly outside the view of `viewProj` (beyond one clip plane), so
/// that its draw can be skipped: a software rasteriser pays for every triangle it is sent, seen
/// or not. `margin` widens the view sideways, in pixels of a `viewport`-sized screen, for what is
/// drawn beyond a mesh's own outline (its screen-space outline).
bool OutsideView(const Mat4& viewProj, const Bounds& box, Vec2 viewport, float margin = 0);

/// The grass program's displacement block as std140 lays it out.
inline constexpr int kMaxFields = 100;
/// Blades are drawn up to this many times the patch's blade height.
inline constexpr float kTallestBlade = 1.2f;
struct DisplacementBlock {
    Mat4 forward[kMaxFields];
    Mat4 inverse[kMaxFields];
    int counts[4];  // fields, of which spheres (first)
};

/// Grass is drawn whole up to this distance (m) from the camera; farther, a patch keeps a share
/// of its blades falling with the distance, down to kFarGrassDensity, and widens them a little
/// (blades there cover a pixel or two, and the grass pass costs by the triangle).
inline constexpr float kFullGrassDistance = 20.0f;
inline constexpr float kFarGrassDensity = 0.4f;
/// The share of a patch's blades drawn at `distance` from the camera to its nearest point.
float GrassDensity(float distance);

/// The material's bending fields that can reach a patch's blade tips, in their order.
DisplacementBlock FieldsReaching(const Material& m, const Bounds& patch);

/// The view being drawn.
struct View {
    const Camera* camera = nullptr;
    Mat4 view{1}, proj{1}, viewProj{1};
    Vec3 position{0};
    Vec2 viewport{1};
    uint32_t mask = ~0u;
};

}  // namespace gl

struct GlRenderer::Impl {
    explicit Impl(bool gles);
    ~Impl();

    /// The mesh program of each shading mode: lit, unlit, water, tunnel, and lit per vertex, built
    /// when a mesh first needs it (MeshProgram): a software driver keeps most of a megabyte for
    /// every linked program, and a frame seldom needs them all (the per-vertex variant only on a
    /// software driver, the per-pixel lit one there only for double-sided meshes, tunnels only on
    /// some courses).
    static constexpr int kMeshModes = 5;
    static constexpr int kLitPerVertex = 4;
    gl::Program meshModes[kMeshModes];
    bool gles = false;
    bool lightPerVertex = false;
    gl::Program outline, grass, sky;
    /// The sprite program built once per look (plain or textured, soft dot, text, rounded box):
    /// a CPU rasteriser pays for every branch of a shader that switches on a uniform.
    static constexpr int kSpriteModes = 4;
    gl::Program sprites[kSpriteModes];
    GLuint spriteVao = 0, spriteVbo = 0, emptyVao = 0, bladeVao = 0, bladeVbo = 0, bladeEbo = 0, dispUbo = 0;
    std::unordered_map<uint64_t, gl::GpuMesh> meshes;
    std::unordered_map<uint64_t, gl::GpuTexture> textures;
    struct GrassCache {
        GLuint instVbo = 0;
        GLsizei count = 0;
        uint32_t layoutVersion = 0;
        uint64_t lastFrame = 0;
        std::weak_ptr<const int> owner;
    };
    std::unordered_map<const void*, GrassCache> grass_;
    GLuint fontTex = 0;
    uint64_t fontVersion = 0;
    int fontTexSize = 0;
    GLuint whiteTex = 0;
    uint64_t frame = 0;
    RenderStats* stats = nullptr;
    bool timePasses = false;
    RenderSettings settings;
    Vec3 lightDir{0.3f, -1, 0.4f};
    Color lightColor = Color::White();
    float time = 0;
    std::vector<gl::SpriteVertex> scratch;

    gl::Program& MeshProgram(int mode);
    gl::GpuMesh& Upload(const Mesh& m);
    GLuint TextureFor(const Texture& t);
    gl::GpuTexture& RenderTarget(const RenderTexture& rt);
    GLuint FontTexture(FontAtlas& font);
    void Evict();

    /// Runs `draw` as one pass of the frame and books its draws, triangles and (when timing) time.
    template <typename Fn>
    void Pass(RenderPass pass, Fn&& draw);
    void DrawCamera(const RenderFrame& frame, const Camera& cam, int screenW, int screenH);
    void DrawSky(const gl::View& v);
    void DrawMeshes(const RenderFrame& frame, const gl::View& v, bool transparent);
    void DrawGrass(const RenderFrame& frame, const gl::View& v);
    void DrawLines(const RenderFrame& frame, const gl::View& v);
    void DrawTrails(const RenderFrame& frame, const gl::View& v);
    void DrawParticles(const RenderFrame& frame, const gl::View& v);
    void DrawWorldTexts(const RenderFrame& frame, const gl::View& v);
    void DrawUi(const RenderFrame& frame);
    void DrawCanvas(Canvas& canvas, const Mat4& screenProj);
    /// Streams `verts` (triangles) through the sprite program with the given view-projection.
    void DrawSprites(const std::vector<gl::SpriteVertex>& verts, const Mat4& viewProj, const gl::SpriteDraw& d,
                     const gl::View* fogView);
};

}  // namespace engine

#include "course/CourseLooks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "course/CourseTemplates.h"
#include "course/GreenAreaView.h"
#include "course/GreenArea.h"
#include "course/GreenView.h"
#include "course/PhysicsProjector.h"
#include "course/TeeOffView.h"
#include "engine/loop/Engine.h"
#include "engine/render/GrassRenderer.h"
#include "engine/render/HeightField.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace swingshot::CourseLooks {

namespace {

using engine::Color;
using engine::Vec3;

const Color kFairway = Color::FromBytes(0x7c, 0xd6, 0x4a);
const Color kRough = Color::FromBytes(0x3f, 0xa3, 0x3e);
const Color kSand = Color::FromBytes(0xf6, 0xdc, 0x92);
const Color kCliff = Color::FromBytes(0xb9, 0x7a, 0x4b);
const Color kWater = Color::FromBytes(0x3f, 0xc4, 0xf0);
const Color kWaterDeep = Color::FromBytes(0x1b, 0x7f, 0xc9);
// Flat ground of one surface is drawn in blocks of up to this many cells a side.
constexpr int kGroundMergedCells = 16;
// ... and in tiles of about this many cells a side, each drawn only when in view and with only
// the shadows that fall on it.
constexpr int kGroundTileCells = 32;
// The sea is drawn after the rest of the opaque scene: its costly waves are then shaded only
// where nothing in front already covers them.
constexpr int kSeaRenderQueue = 2500;
// The sea reaches this far (m) around its centre, and is cut in tiles of kSeaTile m over the course.
constexpr float kSeaHalfSize = 450.0f;
constexpr float kSeaCentreZ = 40.0f;
constexpr float kSeaTile = 20.0f;

engine::GameObject& Drawn(engine::Scene& scene, const char* name, engine::Transform& parent,
                          std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                          const Vec3& at = Vec3(0)) {
    engine::GameObject& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(at);
    o.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

std::shared_ptr<engine::Material> Lit(Color c) { return std::make_shared<engine::Material>(engine::ShaderKind::Lit, c); }

/// Where the sea is cut along one axis: every kSeaTile metres over [lo, hi], out to ±half
/// around `centre`.
std::vector<float> SeaCuts(float centre, float half, float lo, float hi) {
    std::vector<float> cuts{centre - half};
    for (float c = std::floor(lo / kSeaTile) * kSeaTile; c < hi + kSeaTile; c += kSeaTile) {
        if (c > cuts.back() && c < centre + half) cuts.push_back(c);
    }
    cuts.push_back(centre + half);
    return cuts;
}

/// One flat upward rectangle of the sea between two corners, in the sea's own space.
std::shared_ptr<engine::Mesh> SeaTile(float x0, float z0, float x1, float z1) {
    std::vector<engine::Vertex> v(4);
    const float xs[4] = {x0, x0, x1, x1}, zs[4] = {z0, z1, z1, z0};
    for (int k = 0; k < 4; ++k) {
        v[k].position = Vec3(xs[k], 0, zs[k]);
        v[k].uv = engine::Vec2(k >= 2 ? 1.0f : 0.0f, k == 1 || k == 2 ? 1.0f : 0.0f);
    }
    return std::make_shared<engine::Mesh>(std::move(v), std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
}

/// The sea: 900 m square around the course, cut on one grid, finely over the terrain, so that
/// each piece is culled on its own and gets only the shadows above it (its waves and the shadow
/// loop are the dearest pixels of a frame). Neighbours share their corners' very numbers, so
/// no seam can open between them.
void AddSea(engine::Scene& scene, engine::Transform& root, const MatchContent::CourseData& course) {
    auto water = std::make_shared<engine::Material>(engine::ShaderKind::Water, kWater);
    water->SetColor("_DeepColor", kWaterDeep);
    water->renderQueue = kSeaRenderQueue;
    const auto& t = course.terrain;
    const std::vector<float> xs = SeaCuts(0, kSeaHalfSize, t.position.x, t.position.x + t.size.x);
    const std::vector<float> zs = SeaCuts(kSeaCentreZ, kSeaHalfSize, t.position.z, t.position.z + t.size.y);
    for (size_t j = 0; j + 1 < zs.size(); ++j) {
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            engine::GameObject& sea =
                Drawn(scene, "Sea", root, SeaTile(xs[i], zs[j], xs[i + 1], zs[j + 1]), water, Vec3(0, course.waterLevel, 0));
            sea.layer = engine::Layers::kWater;
        }
    }
}

}  // namespace

bool Wanted(const engine::Scene& scene) {
    if (engine::Engine::HasCurrent() && engine::Engine::Current().headless()) return false;
    return scene.name() != PhysicsProjector::kSceneName;
}

void AddGround(engine::Scene& scene, engine::Transform& root, const MatchContent& content,
               const MatchContent::CourseData& course) {
    const auto& t = course.terrain;
    float top = t.baseHeight;
    for (const auto& slot : course.slots) top = std::max(top, slot.island.height);
    const float span = top - t.position.y + 1.0f;
    const int resolution = std::max(t.heightSamplesX, t.heightSamplesZ) + 40;
    engine::HeightField field = engine::HeightField::Flat(resolution, Vec3(t.size.x, span, t.size.y));
    field.layerColors = {kFairway, kRough, kSand, kCliff};
    const int fairway = CourseTemplates::SurfaceAt(content, course, course.slots.front().island.center.x,
                                                   course.slots.front().island.center.y);
    for (int j = 0; j < resolution; ++j) {
        for (int i = 0; i < resolution; ++i) {
            const float x = t.position.x + t.size.x * static_cast<float>(i) / static_cast<float>(resolution - 1);
            const float z = t.position.z + t.size.y * static_cast<float>(j) / static_cast<float>(resolution - 1);
            const float h = CourseTemplates::GroundHeight(course, x, z);
            field.HeightAt(i, j) = std::clamp((h - t.position.y) / span, 0.0f, 1.0f);
            const int surface = CourseTemplates::SurfaceAt(content, course, x, z);
            const std::string& name = content.surfaces[static_cast<size_t>(surface)].name;
            // Low ground under the waterline reads as the islands' earthy sides.
            const float cliff = std::clamp((course.waterLevel + 1.2f - h) / 1.2f, 0.0f, 1.0f);
            engine::Vec4 w(0);
            if (name == "sand") w.z = 1;
            else if (surface == fairway) w.x = 1;
            else w.y = 1;
            field.WeightAt(i, j) = w * (1.0f - cliff) + engine::Vec4(0, 0, 0, cliff);
        }
    }
    // The sea is opaque: ground wholly under it is never seen.
    engine::TerrainDetail detail;
    detail.hiddenBelow = course.waterLevel - t.position.y;
    detail.mergedCells = kGroundMergedCells;
    const auto ground = Lit(Color::White());
    for (auto& tile : engine::Meshes::TerrainTiles(field, detail, kGroundTileCells)) {
        Drawn(scene, "Ground", root, std::move(tile), ground, t.position);
    }
    AddSea(scene, root, course);
}

void AddGreen(engine::Scene& scene, engine::GameObject& root, const MatchContent::GreenData& data) {
    static const auto disc = engine::Meshes::Disc(1.0f, 48);
    static const auto rim = engine::Meshes::Ring(0.93f, 1.0f, 48);
    // Higher priorities lie a little higher, so nested and overlapping rings stack the way they score.
    for (GreenArea* area : root.GetComponentsInChildren<GreenArea>(true)) {
        engine::GameObject& ringObject = area->gameObject();
        auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, area->color);
        engine::GameObject& holder = scene.CreateObject("RingDisc", root.transform());
        holder.transform().SetLocalPosition(ringObject.transform().localPosition() +
                                            Vec3(0, 0.03f + 0.025f * static_cast<float>(area->priority), 0));
        holder.AddComponent<engine::MeshRenderer>(disc, material).receiveDecals = true;
        Drawn(scene, "Rim", holder.transform(), rim, Lit(Color::White()), Vec3(0, 0.004f, 0));
        auto& view = ringObject.AddComponent<GreenAreaView>();
        view.disc = &holder;
        view.material = material;
        holder.SetActive(false);
    }
    engine::Transform* pin = root.transform().Find("Pin");
    if (pin) {
        Drawn(scene, "Cup", *pin, engine::Meshes::Disc(0.3f, 20),
              std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Color(0.08f, 0.14f, 0.08f)),
              Vec3(0, 0.03f + 0.025f * 6, 0));
        Drawn(scene, "Pole", *pin, engine::Meshes::Cylinder(0.06f, 3.2f, 10), Lit(Color::White()), Vec3(0, 1.6f, 0));
        Drawn(scene, "Flag", *pin, engine::Meshes::Box(Vec3(1.1f, 0.7f, 0.06f)), Lit(Color::FromBytes(0xff, 0x3d, 0x5a)),
              Vec3(0.58f, 2.8f, 0));
    }
    engine::GameObject& beamObject = scene.CreateObject("Beam", root.transform());
    auto& beam = beamObject.AddComponent<engine::ParticleSystem>();
    beam.loop = true;
    beam.duration = 1;
    beam.burstCount = 0;
    beam.emissionRate = 14;
    beam.shape = engine::ParticleShape::Circle;
    beam.shapeRadius = 1.5f;
    beam.startSpeedMin = 0.3f;
    beam.startSpeedMax = 0.6f;
    beam.startLifetimeMin = 1.5f;
    beam.startLifetimeMax = 2.2f;
    beam.startSizeMin = 0.15f;
    beam.startSizeMax = 0.3f;
    beam.gravityModifier = -0.25f;
    beam.look = engine::ParticleLook::Dot;
    beam.startColor = Color(1, 1, 0.85f, 0.85f);
    root.AddComponent<GreenView>().beam = &beam;
    (void)data;
}

std::shared_ptr<engine::Material> GrassMaterial() {
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::Grass, Color::FromBytes(0xa6, 0xe8, 0x5a));
        m->SetColor("_BaseColor", kRough);
        return m;
    }();
    return material;
}

void AddPad(engine::Scene& scene, engine::GameObject& pad, const MatchContent& content, bool grass) {
    const float radius = 0.55f * std::max(content.pad.size.x, content.pad.size.z);
    const float top = 0.5f * content.pad.size.y;
    Drawn(scene, "PadBase", pad.transform(), engine::Meshes::HexPad(radius, content.pad.size.y + 0.3f),
          Lit(Color::FromBytes(0x6a, 0x7c, 0xff)), Vec3(0, top, 0));
    auto topMaterial = Lit(Color::White());
    Drawn(scene, "PadTop", pad.transform(), engine::Meshes::HexPad(radius * 0.82f, 0.05f), topMaterial,
          Vec3(0, top + 0.03f, 0));
    pad.AddComponent<TeeOffView>().top = topMaterial;
    if (!grass) return;
    engine::GameObject& patch = scene.CreateObject("Grass", pad.transform());
    patch.transform().SetLocalPosition(Vec3(0, -top - 0.05f, 0));
    auto& blades = patch.AddComponent<engine::GrassRenderer>();
    blades.areaSize = engine::Vec2(radius * 3.2f, radius * 3.2f);
    blades.bladeCount = 700;
    blades.bladeHeight = 0.3f;
    blades.mask = [r = radius * 1.6f](engine::Vec2 p) { return glm::length(p) < r && glm::length(p) > r * 0.55f; };
    blades.material = GrassMaterial();
}

void AddRock(engine::Scene& scene, engine::GameObject& rock, const Vec3& size) {
    Drawn(scene, "RockMesh", rock.transform(), engine::Meshes::Sphere(0.5f, 12, 8), Lit(Color::FromBytes(0x9a, 0x8f, 0x86)))
        .transform()
        .SetLocalScale(size * 1.15f);
}

void AddMovingObject(engine::Scene& scene, engine::GameObject& object, const Vec3& size) {
    Drawn(scene, "BumperMesh", object.transform(), engine::Meshes::Box(size), Lit(Color::FromBytes(0xff, 0x6b, 0x9d)));
    Drawn(scene, "BumperStripe", object.transform(), engine::Meshes::Box(Vec3(size.x * 0.3f, size.y * 1.02f, size.z * 1.02f)),
          Lit(Color::White()));
}

}  // namespace swingshot::CourseLooks

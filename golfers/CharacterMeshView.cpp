/*
 * Keeps a set of drawn pieces in step with the CharacterMesh beside it. LateUpdate compares the
 * model pointer and slot count with what was last built, calls Rebuild when either differs, then
 * copies changed colours. Rebuild makes one material per slot and hangs a scaled unit mesh on the
 * bone of each part; pieces of one slot share its material, so one colour change reaches them all.
 */
#include "golfers/CharacterMeshView.h"

#include <map>
#include <stdexcept>
#include <tuple>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "golfers/CharacterMesh.h"

namespace swingshot {

namespace {

engine::Transform* FindBone(engine::Transform& root, const std::string& name) {
    // The starting object itself counts, which the club needs: its view sits on the very bone that
    // its grip and shaft name.
    if (root.gameObject().name == name) return &root;
    for (engine::Transform* child : root.children()) {
        if (engine::Transform* found = FindBone(*child, name)) return found;
    }
    return nullptr;
}

/// Unit meshes shared by every figure; the piece's scale gives the size.
std::shared_ptr<engine::Mesh> ShapeMesh(PartShape shape, const engine::Vec3& size) {
    static std::map<std::tuple<int, float, float>, std::shared_ptr<engine::Mesh>> cache;
    // Capsules keep their rounded ends only when built at their own proportions.
    const float ratio = shape == PartShape::Capsule ? size.y / std::max(size.x, 1e-4f) : 1.0f;
    // Other shapes use ratio 1 whatever their size, so each has a single entry; capsules get one
    // per proportion.
    auto key = std::make_tuple(static_cast<int>(shape), ratio, 0.0f);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::shared_ptr<engine::Mesh> mesh;
    switch (shape) {
        case PartShape::Box: mesh = engine::Meshes::Box(engine::Vec3(1)); break;
        case PartShape::Sphere: mesh = engine::Meshes::Sphere(0.5f, 16, 12); break;
        case PartShape::Cylinder: mesh = engine::Meshes::Cylinder(0.5f, 1.0f, 14); break;
        case PartShape::Capsule: mesh = engine::Meshes::Capsule(0.5f, std::max(ratio, 1.0f), 12); break;
    }
    cache.emplace(key, mesh);
    return mesh;
}

engine::Vec3 ShapeScale(PartShape shape, const engine::Vec3& size) {
    if (shape == PartShape::Capsule) {
        // A capsule mesh already has its proportions, so they are divided out here. Size (0.1,
        // 0.4, 0.1) has ratio 4 and scales by 0.1 on every axis, which keeps the ends round.
        const float ratio = std::max(size.y / std::max(size.x, 1e-4f), 1.0f);
        return engine::Vec3(size.x, size.y / ratio, size.z);
    }
    return size;
}

}  // namespace

void CharacterMeshView::Rebuild(const CharacterMesh& mesh) {
    for (engine::GameObject* piece : pieces_) engine::Destroy(piece);
    pieces_.clear();
    materials_.clear();
    // Recorded even when null, so the comparison in LateUpdate sees which model was handled last.
    built_ = mesh.mesh;
    if (!built_) return;
    for (const SkinMaterial& m : mesh.materials) {
        materials_.push_back(std::make_shared<engine::Material>(engine::ShaderKind::Lit, m.color));
    }
    engine::Scene& scene = gameObject().scene();
    for (const CharacterPart& part : built_->parts) {
        engine::Transform* bone = FindBone(transform(), part.bone);
        if (!bone) throw std::logic_error("character '" + built_->name + "': no bone '" + part.bone + "'");
        if (part.material < 0 || static_cast<size_t>(part.material) >= materials_.size()) {
            throw std::logic_error("character '" + built_->name + "': a piece uses a missing material slot");
        }
        engine::GameObject& piece = scene.CreateObject("Piece", *bone);
        piece.layer = gameObject().layer;
        piece.transform().SetLocalPosition(part.offset);
        piece.transform().SetLocalEulerAngles(part.euler);
        piece.transform().SetLocalScale(ShapeScale(part.shape, part.size));
        piece.AddComponent<engine::MeshRenderer>(ShapeMesh(part.shape, part.size), materials_[static_cast<size_t>(part.material)]);
        pieces_.push_back(&piece);
    }
}

void CharacterMeshView::LateUpdate() {
    const CharacterMesh* mesh = GetComponent<CharacterMesh>();
    if (!mesh) return;
    if (mesh->mesh != built_ || mesh->materials.size() != materials_.size()) Rebuild(*mesh);
    // Bounded by the built materials, which are none after a null model, even if the mesh still
    // lists some.
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i]->color() != mesh->materials[i].color) materials_[i]->SetColor(mesh->materials[i].color);
    }
}

}  // namespace swingshot

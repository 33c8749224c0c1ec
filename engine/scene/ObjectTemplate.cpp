/*
 * Makes copies by running the stored build function inside an activation batch, which stays open
 * until the copy is placed. A template without a build function throws before the scene is
 * touched.
 */
#include "engine/scene/ObjectTemplate.h"

#include <stdexcept>

#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject& ObjectTemplate::Instantiate(Scene& scene) const {
    if (!build_) throw std::logic_error("ObjectTemplate '" + name_ + "' has no build function");
    // Awake runs once the whole copy is wired, as for a loaded scene.
    Engine::ActivationBatch batch(Engine::Current());
    return build_(scene);
}

GameObject& ObjectTemplate::Instantiate(Scene& scene, const Vec3& position, const Quat& rotation,
                                        Transform* parent) const {
    if (!build_) throw std::logic_error("ObjectTemplate '" + name_ + "' has no build function");
    Engine::ActivationBatch batch(Engine::Current());
    GameObject& o = build_(scene);
    o.transform().SetPositionAndRotation(position, rotation);
    // The world pose is set while the copy has its built parentage, then kept through the
    // reparenting.
    if (parent) o.transform().SetParent(parent, true);
    return o;
}

GameObject& ObjectTemplate::Instantiate(Transform& parent) const {
    if (!build_) throw std::logic_error("ObjectTemplate '" + name_ + "' has no build function");
    Engine::ActivationBatch batch(Engine::Current());
    // Building in the parent's own scene spares SetParent a move between scenes.
    GameObject& o = build_(parent.gameObject().scene());
    o.transform().SetParent(&parent, false);
    return o;
}

}  // namespace engine

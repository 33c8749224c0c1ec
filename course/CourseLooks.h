#pragma once
#include <memory>

#include "kit/MatchContent.h"

namespace engine {
class GameObject;
class Material;
class Scene;
class Transform;
}  // namespace engine

namespace swingshot {

/// The drawn side of a course, added by the course and green templates. Copies built into the
/// shot simulation's scene, and every course of a run where nothing is drawn, get no looks.
namespace CourseLooks {

/// False in the shot simulation's scene and where nothing is drawn (EngineConfig::headless).
bool Wanted(const engine::Scene& scene);
/// The painted ground (fairway, rough, sand) and the sea around it.
void AddGround(engine::Scene& scene, engine::Transform& courseRoot, const MatchContent& content,
               const MatchContent::CourseData& course);
/// Coloured discs of the scoring rings, the pin with its flag and hole, and the beam.
void AddGreen(engine::Scene& scene, engine::GameObject& greenRoot, const MatchContent::GreenData& data);
/// A hexagonal pad whose top takes the pad's colour, and a patch of grass beside it.
void AddPad(engine::Scene& scene, engine::GameObject& pad, const MatchContent& content, bool grass);
/// The material every grass patch of the courses shares (the field manager feeds it).
std::shared_ptr<engine::Material> GrassMaterial();
/// A rounded rock of the given extents.
void AddRock(engine::Scene& scene, engine::GameObject& rock, const engine::Vec3& size);
/// A striped bumper of the given extents.
void AddMovingObject(engine::Scene& scene, engine::GameObject& object, const engine::Vec3& size);

}  // namespace CourseLooks

}  // namespace swingshot

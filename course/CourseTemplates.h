#pragma once
#include <memory>
#include <string>
#include <vector>

#include "course/TexturePhysics.h"
#include "engine/scene/ObjectTemplate.h"
#include "kit/MatchContent.h"

namespace swingshot {

class TeeOff;

/// Object templates of the course content: courses (terrain with painted surfaces, water, green
/// slots, tee-off areas, rocks, moving obstacles) and greens (pin with its hole, scoring rings),
/// built from MatchContent. The trigger volumes (water, holes, rings) sit on the "Ignore Raycast"
/// layer so that the aim rays and the ground checks pass through them, except water, which the
/// aim line may land on.
struct CourseTemplates {
    /// One record per surface of the content, in its order.
    std::vector<std::shared_ptr<TexturePhysics>> surfaces;
    /// One template per green of the content.
    std::vector<engine::ObjectTemplate> greens;
    /// One template per course of the content.
    std::vector<engine::ObjectTemplate> courses;

    /// Builds every template. The content must outlive them.
    static CourseTemplates Make(const MatchContent& content);

    /// Height of the course's ground at world (x, z), metres.
    static float GroundHeight(const MatchContent::CourseData& course, float x, float z);
    /// Index into content.surfaces of the surface painted at world (x, z).
    static int SurfaceAt(const MatchContent& content, const MatchContent::CourseData& course, float x,
                         float z);
};

/// One tee-off pad named `name` under `parent` at world `position`: its collider, its tee and
/// stand points and, in a drawn scene, its looks (with grass on course pads).
TeeOff& BuildPad(engine::Scene& scene, engine::Transform& parent, const MatchContent& content,
                 const engine::Vec3& position, const std::string& name, bool grass);

}  // namespace swingshot

/*
 * Turns the match content into templates whose builders create greens and courses as object trees
 * in a given scene. Make wraps the private builders in lambdas that point into the content, and
 * gives each course the green templates its slots choose from. A course is built ground first,
 * then water, green slots, tee-off areas and obstacles; the areas look up selectors made for the
 * slots, so that order matters. GroundHeight and SurfaceAt compute the landscape from the data
 * alone, and the terrain is sampled from them.
 */
#include "course/CourseTemplates.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "course/CourseLooks.h"
#include "course/Green.h"
#include "course/GreenArea.h"
#include "course/GreenSelector.h"
#include "course/Map.h"
#include "course/MovingObject.h"
#include "course/Pin.h"
#include "course/Rock.h"
#include "course/TeeOff.h"
#include "course/TeeOffArea.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace swingshot {

namespace {

// Cubic ramp from 0 to 1 that is level at both ends, so an island's side meets its top and the
// base ground without a crease. For example, 0.25 gives 0.0625 * 2.5 = 0.15625. Input outside 0 to
// 1 is clamped.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Builds a green around its own origin, with no parent. Two-dimensional offsets in the data map to
// local x and z, which leaves the pin and the rings at the root's height.
engine::GameObject& BuildGreen(engine::Scene& scene, const MatchContent::GreenData& data) {
    engine::GameObject& root = scene.CreateObject("Green-" + data.name);
    Green& green = root.AddComponent<Green>();
    engine::GameObject& pinObject = scene.CreateObject("Pin", root.transform());
    pinObject.transform().SetLocalPosition(engine::Vec3(data.pinOffset.x, 0, data.pinOffset.y));
    Pin& pin = pinObject.AddComponent<Pin>();
    pin.holeInHolePoints = data.holeInOnePoints;
    engine::GameObject& hole = scene.CreateObject("Hole", pinObject.transform());
    hole.tag = "Hole";
    hole.layer = engine::Layers::kIgnoreRaycast;
    auto& holeCollider = hole.AddComponent<engine::SphereCollider>();
    holeCollider.SetRadius(0.3f);
    holeCollider.SetTrigger(true);
    green.pin = &pin;
    for (size_t i = 0; i < data.rings.size(); ++i) {
        const auto& ringData = data.rings[i];
        engine::GameObject& ringObject = scene.CreateObject("Ring" + std::to_string(i), root.transform());
        ringObject.tag = "GreenArea";
        ringObject.layer = engine::Layers::kIgnoreRaycast;
        ringObject.transform().SetLocalPosition(engine::Vec3(ringData.offset.x, 0, ringData.offset.y));
        // A sphere centred on the green's surface: a resting ball is inside it exactly when it
        // lies within the ring's radius of the centre (up to the ball's own height).
        auto& trigger = ringObject.AddComponent<engine::SphereCollider>();
        trigger.SetRadius(ringData.radius);
        trigger.SetTrigger(true);
        GreenArea& area = ringObject.AddComponent<GreenArea>();
        area.ring = &ringObject.transform();
        area.points = ringData.points;
        area.priority = ringData.priority;
        area.color = ringData.color;
        area.projectorSize = ringData.radius;
        // Keeps the order of data.rings, which need not be the order of priority.
        green.greenAreas.push_back(&area);
    }
    // Must come after the pin and rings are built: AddGreen searches under the root for GreenArea
    // components and for a child named "Pin".
    if (CourseLooks::Wanted(scene)) CourseLooks::AddGreen(scene, root, data);
    return root;
}

// Samples the course functions into a height grid and a grid of layer weights, then hands both to
// one Terrain component. Both grids are stored row by row along z, with x running fastest.
void BuildTerrain(engine::Scene& scene, engine::Transform& parent, const MatchContent& content,
                  const MatchContent::CourseData& course) {
    const auto& t = course.terrain;
    float top = t.baseHeight;
    for (const auto& slot : course.slots) top = std::max(top, slot.island.height);
    // Heights are stored as fractions of this span. The extra metre keeps the highest sample below
    // 1 and the divisor above zero on flat ground, provided position.y is not above the base
    // height. With position.y and base at -2 and the tallest island at 3, the span is 6 and the
    // island top is stored as 5/6.
    const float height = top - t.position.y + 1.0f;
    std::vector<float> heights(static_cast<size_t>(t.heightSamplesX) * t.heightSamplesZ);
    for (int z = 0; z < t.heightSamplesZ; ++z) {
        for (int x = 0; x < t.heightSamplesX; ++x) {
            // Dividing by the count minus one puts the first and last samples exactly on the
            // terrain's edges: 101 samples over 100 m lie 1 m apart. Each axis therefore needs at
            // least two samples, as a single one would give 0/0.
            const float wx =
                t.position.x + t.size.x * static_cast<float>(x) / static_cast<float>(t.heightSamplesX - 1);
            const float wz =
                t.position.z + t.size.y * static_cast<float>(z) / static_cast<float>(t.heightSamplesZ - 1);
            heights[static_cast<size_t>(z) * t.heightSamplesX + x] =
                (CourseTemplates::GroundHeight(course, wx, wz) - t.position.y) / height;
        }
    }
    const size_t layers = t.layers.size();
    std::vector<float> weights(static_cast<size_t>(t.weightTexelsX) * t.weightTexelsZ * layers, 0.0f);
    for (int y = 0; y < t.weightTexelsZ; ++y) {
        for (int x = 0; x < t.weightTexelsX; ++x) {
            // Weights are taken at texel centres, unlike heights, hence the half and the division
            // by the full count. With 50 texels over 100 m the first centre lies at 1 m and the
            // next at 3 m.
            const float wx = t.position.x +
                             t.size.x * (static_cast<float>(x) + 0.5f) / static_cast<float>(t.weightTexelsX);
            const float wz = t.position.z +
                             t.size.y * (static_cast<float>(y) + 0.5f) / static_cast<float>(t.weightTexelsZ);
            const int surface = CourseTemplates::SurfaceAt(content, course, wx, wz);
            for (size_t l = 0; l < layers; ++l) {
                // Layers hold surface indices. The matching layer gets full weight with no
                // blending, and a texel whose surface is not among the layers keeps zero in all of
                // them.
                if (t.layers[l] == surface)
                    weights[(static_cast<size_t>(y) * t.weightTexelsX + x) * layers + l] = 1.0f;
            }
        }
    }
    std::vector<engine::TerrainLayer> layerList;
    // Same order as the innermost index of the weights, so that each name belongs to its own
    // weights.
    for (int index : t.layers) layerList.push_back({content.surfaces[index].name});

    engine::GameObject& ground = scene.CreateObject("Terrain", parent);
    // The samples were taken at world points starting from t.position, so this local position
    // agrees with them only while the parent sits at the origin without rotation or scale.
    ground.transform().SetLocalPosition(t.position);
    auto& terrain = ground.AddComponent<engine::Terrain>();
    // The vertical size must be the span the heights were divided by, or the ground would come out
    // stretched.
    terrain.size = engine::Vec3(t.size.x, height, t.size.y);
    terrain.SetHeights(t.heightSamplesX, t.heightSamplesZ, std::move(heights));
    terrain.SetLayers(std::move(layerList), t.weightTexelsX, t.weightTexelsZ, std::move(weights));
    ground.AddComponent<engine::TerrainCollider>();
    // A second, trigger copy of the ground. Nothing listens to it any more (the shot simulation
    // leaves it out of its copy and reads the surface from the solid ground's contact), but the
    // match world's results depend on it being there: without it recorded matches play out
    // differently (seeds 14 and 32 of the first fifty). Silent: it keeps its place among the
    // world's pairs without its overlaps being computed.
    auto& copy = ground.AddComponent<engine::TerrainCollider>();
    copy.SetTrigger(true);
    copy.SetSilent(true);
}

}  // namespace

TeeOff& BuildPad(engine::Scene& scene, engine::Transform& parent, const MatchContent& content,
                 const engine::Vec3& position, const std::string& name, bool grass) {
    engine::GameObject& padObject = scene.CreateObject(name, parent);
    // This is a world position, while the tee and stand points below are offsets local to the pad
    // and follow it when it moves.
    padObject.transform().SetPosition(position);
    padObject.AddComponent<engine::BoxCollider>().SetSize(content.pad.size);
    TeeOff& pad = padObject.AddComponent<TeeOff>();
    engine::GameObject& tee = scene.CreateObject("TeePos", padObject.transform());
    tee.transform().SetLocalPosition(content.pad.teeOffset);
    engine::GameObject& stand = scene.CreateObject("PlayerPos", padObject.transform());
    stand.transform().SetLocalPosition(content.pad.playerOffset);
    // Plain pointers to the children's transforms, so the two child objects must exist for as long
    // as the pad uses them.
    pad.teePos = &tee.transform();
    pad.playerPos = &stand.transform();
    pad.eliminatedMeshColor = content.startingPads.eliminatedColor;
    if (CourseLooks::Wanted(scene)) CourseLooks::AddPad(scene, padObject, content, grass);
    return pad;
}

namespace {

// Builds the whole course under a new root. Lists on the map and the areas are filled in data
// order, so an index in the content is also an index into them.
engine::GameObject& BuildCourse(engine::Scene& scene, const MatchContent& content,
                                const MatchContent::CourseData& course,
                                const std::vector<engine::ObjectTemplate>& greens) {
    engine::GameObject& root = scene.CreateObject("Course-" + course.name);
    Map& map = root.AddComponent<Map>();
    BuildTerrain(scene, root.transform(), content, course);
    const bool looks = CourseLooks::Wanted(scene);
    if (looks) CourseLooks::AddGround(scene, root.transform(), content, course);

    engine::GameObject& water = scene.CreateObject("Water", root.transform());
    water.tag = "Water";
    water.layer = engine::Layers::kWater;
    const auto& t = course.terrain;
    const float bottom = -10.0f;
    // The box reaches from the bottom up to the water level, and three times the terrain's size in
    // x and z, so it also covers ground beyond the edges. At water level 0 its centre is at y = -5
    // and its height is 10. The level must lie above the bottom for the height to be positive.
    water.transform().SetLocalPosition(engine::Vec3(
        t.position.x + t.size.x / 2, (bottom + course.waterLevel) / 2, t.position.z + t.size.y / 2));
    auto& waterVolume = water.AddComponent<engine::BoxCollider>();
    waterVolume.SetSize(engine::Vec3(t.size.x * 3, course.waterLevel - bottom, t.size.y * 3));
    waterVolume.SetTrigger(true);

    for (size_t i = 0; i < course.slots.size(); ++i) {
        engine::GameObject& slotObject =
            scene.CreateObject("GreenSlot" + std::to_string(i), root.transform());
        slotObject.transform().SetLocalPosition(course.slots[i].Position());
        GreenSelector& selector = slotObject.AddComponent<GreenSelector>();
        // Entries are indices into the content's greens. A bad one throws from at(), including a
        // negative one, which the cast turns into a huge number.
        for (int g : course.slots[i].greens)
            selector.greenTemplates.push_back(greens.at(static_cast<size_t>(g)));
        map.greenSelectors.push_back(&selector);
    }
    for (size_t i = 0; i < course.teeOffAreas.size(); ++i) {
        const auto& areaData = course.teeOffAreas[i];
        engine::GameObject& areaObject =
            scene.CreateObject("TeeOffArea" + std::to_string(i), root.transform());
        TeeOffArea& area = areaObject.AddComponent<TeeOffArea>();
        // Relies on the loop above having made one selector per slot, in slot order; an unknown
        // slot throws.
        area.greenSelector = map.greenSelectors.at(static_cast<size_t>(areaData.slot));
        for (size_t k = 0; k < areaData.pads.size(); ++k) {
            area.teeOffs.push_back(
                &BuildPad(scene, areaObject.transform(), content, areaData.pads[k], "Pad" + std::to_string(k), true));
        }
        map.teeOffAreas.push_back(&area);
    }
    for (size_t i = 0; i < course.rocks.size(); ++i) {
        const auto& rockData = course.rocks[i];
        engine::GameObject& rockObject = scene.CreateObject("Rock" + std::to_string(i), root.transform());
        rockObject.transform().SetLocalPosition(rockData.position);
        rockObject.AddComponent<engine::BoxCollider>().SetSize(rockData.size);
        Rock& rock = rockObject.AddComponent<Rock>();
        rock.rockAxis = rockData.axis;
        rock.rockMagnitude = rockData.magnitude;
        rock.rockSpeed = rockData.speed;
        if (looks) CourseLooks::AddRock(scene, rockObject, rockData.size);
    }
    for (size_t i = 0; i < course.movingObjects.size(); ++i) {
        const auto& moving = course.movingObjects[i];
        engine::GameObject& object = scene.CreateObject("MovingObject" + std::to_string(i), root.transform());
        object.transform().SetLocalPosition(moving.position);
        object.AddComponent<engine::BoxCollider>().SetSize(moving.size);
        // Kinematic, so that hits and gravity do not push the obstacle off the path its mover
        // sets.
        object.AddComponent<engine::Rigidbody>().SetKinematic(true);
        MovingObject& mover = object.AddComponent<MovingObject>();
        mover.width = moving.width;
        mover.speed = moving.speed;
        mover.startPercent = moving.startPercent;
        mover.moveType = moving.linear ? MovingObject::MoveType::Linear : MovingObject::MoveType::Sin;
        mover.moving = moving.moving;
        if (looks) CourseLooks::AddMovingObject(scene, object, moving.size);
    }
    return root;
}

}  // namespace

// Each island is flat out to its rough radius, falls smoothly to the base height at its slope
// radius, and adds nothing beyond. The highest result wins, so overlapping islands merge, and an
// island lower than the base never digs a hole.
float CourseTemplates::GroundHeight(const MatchContent::CourseData& course, float x, float z) {
    float h = course.terrain.baseHeight;
    for (const auto& slot : course.slots) {
        const auto& island = slot.island;
        const float d = glm::length(engine::Vec2(x, z) - island.center);
        float ih = course.terrain.baseHeight;
        if (d <= island.rough)
            ih = island.height;
        else if (d < island.slope) {
            // This branch is reached only when rough < d < slope, so the divisor is positive. With
            // height 4, base 0, rough 10 and slope 20, a distance of 12.5 gives 4 - 4 * 0.15625 =
            // 3.375.
            ih = island.height + (course.terrain.baseHeight - island.height) *
                                     Smooth((d - island.rough) / (island.slope - island.rough));
        }
        h = std::max(h, ih);
    }
    return h;
}

// Picks the surface by a fixed precedence: sand, then fairway, then rough. Points exactly on a
// radius count as inside.
int CourseTemplates::SurfaceAt(const MatchContent& content, const MatchContent::CourseData& course, float x,
                               float z) {
    auto find = [&content](const char* name) {
        for (size_t i = 0; i < content.surfaces.size(); ++i) {
            if (content.surfaces[i].name == name) return static_cast<int>(i);
        }
        // Thrown when a point needs the surface, so content without "sand" fails only once a point
        // inside a sand circle is asked for.
        throw std::logic_error(std::string("surfaces.json has no \"") + name + "\"");
    };
    const engine::Vec2 p(x, z);
    // Sand is checked for all slots before any fairway, so a sand circle that overlaps a
    // neighbouring slot's plateau still reads as sand.
    for (const auto& slot : course.slots) {
        for (const auto& sand : slot.sand) {
            if (glm::length(p - sand.center) <= sand.radius) return find("sand");
        }
    }
    for (const auto& slot : course.slots) {
        if (glm::length(p - slot.island.center) <= slot.island.plateau) return find("fairway");
    }
    // Whatever is left, including island sides and ground under the water.
    return find("rough");
}

CourseTemplates CourseTemplates::Make(const MatchContent& content) {
    CourseTemplates t;
    for (const auto& s : content.surfaces) {
        auto record = std::make_shared<TexturePhysics>();
        record->texture = s.name;
        record->physicsMaterial = engine::PhysicMaterial::Make(s.name, s.friction, s.friction, s.bounciness);
        record->drag = s.drag;
        record->angularDrag = s.angularDrag;
        t.surfaces.push_back(record);
    }
    for (const auto& g : content.greens) {
        // The lambda keeps a pointer to this element, so besides outliving the templates, the
        // content's list of greens must not be resized or reassigned while they are in use. The
        // same holds for the courses below.
        const MatchContent::GreenData* data = &g;
        t.greens.emplace_back("Green-" + g.name, [data](engine::Scene& scene) -> engine::GameObject& {
            return BuildGreen(scene, *data);
        });
    }
    for (const auto& c : content.courses) {
        const MatchContent::CourseData* data = &c;
        const MatchContent* all = &content;
        // Each course template carries its own copy of the green templates, so it does not depend
        // on the CourseTemplates object staying alive. The greens must all be made before this
        // loop, because slots index into the full list.
        std::vector<engine::ObjectTemplate> greens = t.greens;
        t.courses.emplace_back("Course-" + c.name,
                               [all, data, greens](engine::Scene& scene) -> engine::GameObject& {
                                   return BuildCourse(scene, *all, *data, greens);
                               });
    }
    return t;
}

}  // namespace swingshot

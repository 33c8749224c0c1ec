/*
 * Creates the objects that screens are built from. A Place holds the anchors, offset, size and
 * pivot; Rect makes a child object and applies them, and Fill is Rect with a stretched Place.
 * Canvas makes the root object whose transform the others can be built under.
 */
#include "kit/ui/Layout.h"

#include "kit/CanvasFit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace swingshot::ui {

using engine::Vec2;

// Using one anchor for both corners leaves no band to stretch, so size is the full size.
Place Place::At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    return {anchor, anchor, position, size, pivot};
}

Place Place::Span(Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 sizeDelta, Vec2 pivot) {
    return {anchorMin, anchorMax, position, sizeDelta, pivot};
}

// The margin counts twice because size is added to the parent's: a margin of 10 in a parent 300
// wide gives 280, centred.
Place Place::Fill(float margin) {
    return {Vec2(0), Vec2(1), Vec2(0), Vec2(-2 * margin), Vec2(0.5f)};
}

engine::GameObject& Rect(engine::Transform& parent, std::string name, const Place& place) {
    engine::GameObject& o = parent.gameObject().scene().CreateObject(std::move(name), parent);
    o.layer = engine::Layers::kUI;
    o.AddComponent<engine::RectTransform>().Set(place.anchorMin, place.anchorMax, place.position, place.size,
                                                place.pivot);
    return o;
}

engine::GameObject& Fill(engine::Transform& parent, std::string name, float margin) {
    return Rect(parent, std::move(name), Place::Fill(margin));
}

engine::GameObject& Canvas(engine::Scene& scene, std::string name, int sortingOrder) {
    engine::GameObject& o = scene.CreateObject(std::move(name));
    o.layer = engine::Layers::kUI;
    engine::Canvas& canvas = o.AddComponent<engine::Canvas>();
    canvas.referenceResolution = Vec2(540, 960);
    canvas.sortingOrder = sortingOrder;
    o.AddComponent<engine::RectTransform>();
    o.AddComponent<CanvasFit>();
    return o;
}

}  // namespace swingshot::ui

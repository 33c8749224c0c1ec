/*
 * Shows a plain error page when another scene fails to load. The failure handler stores the scene
 * name and error in a pair shared with the page's builder, then loads the page, which reads the
 * pair while it is being built.
 */
#include "app/ProblemScene.h"

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "kit/WrapText.h"

namespace swingshot {

namespace {
// Anchors at 0 and 1 tie the rectangle to its parent's size, and the negative sizeDelta takes the
// margin off both sides: a margin of 36 makes it 72 units narrower and lower than the parent.
engine::GameObject& Stretched(engine::Scene& s, const char* name, engine::Transform& parent, float margin) {
    engine::GameObject& o = s.CreateObject(name, parent);
    o.layer = engine::Layers::kUI;
    auto& r = o.AddComponent<engine::RectTransform>();
    r.anchorMin = engine::Vec2(0);
    r.anchorMax = engine::Vec2(1);
    r.sizeDelta = engine::Vec2(-2 * margin);
    return o;
}

void BuildProblemScene(engine::Scene& s, const std::string& scene, const std::string& error) {
    engine::GameObject& root = s.CreateObject("Problem");
    root.layer = engine::Layers::kUI;
    root.AddComponent<engine::Canvas>().referenceResolution = engine::Vec2(540, 960);
    root.AddComponent<engine::RectTransform>();
    engine::GameObject& page = Stretched(s, "Page", root.transform(), 0);
    page.AddComponent<engine::Image>().color = engine::Color::FromBytes(0x14, 0x2a, 0x5c);
    engine::GameObject& text = Stretched(s, "Message", page.transform(), 36);
    auto& label = text.AddComponent<engine::TextLabel>();
    label.text = "Something went wrong\n\n" + WrapText("The screen \"" + scene + "\" could not be loaded: " + error, 38);
    label.fontSize = 22;
    label.color = engine::Color::White();
}
}  // namespace

void RegisterProblemScene(engine::Engine& eng) {
    // What the page shows: the last refused load, kept here because the page's own load ends the
    // engine's notice of it.
    auto last = std::make_shared<std::pair<std::string, std::string>>();
    // Both lambdas hold the shared pointer, so the pair outlives this function; the builder reads
    // it at each build, not at registration.
    eng.scenes().Register(kProblemSceneName, [last](engine::Scene& s) { BuildProblemScene(s, last->first, last->second); });
    eng.scenes().sceneLoadFailed.Subscribe([&eng, last](const std::string& scene, const std::string& error) {
        // A failure of the page itself is dropped; handling it would load the page again and could
        // repeat without end.
        if (scene == kProblemSceneName) return;
        *last = {scene, error};
        eng.scenes().LoadScene(kProblemSceneName);
    });
}

}  // namespace swingshot

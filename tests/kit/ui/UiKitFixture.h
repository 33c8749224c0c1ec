#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/loop/EngineModule.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventModule.h"
#include "kit/ui/Layout.h"
#include "support/TestEngine.h"

namespace kit_testing {

/// Stands in for the platform: at the start of each frame it begins the input frame and feeds
/// what the test queued for that frame, in order, as the platform feeds the window's events.
class ScriptedInput : public engine::EngineModule {
public:
    void OnFrameBegin() override {
        engine::InputState& in = engine::Input::State();
        in.BeginFrame();
        for (auto& feed : queued_) feed(in);
        queued_.clear();
    }
    void Queue(std::function<void(engine::InputState&)> feed) { queued_.push_back(std::move(feed)); }

private:
    std::vector<std::function<void(engine::InputState&)>> queued_;
};

/// An engine with a 540 × 960 window (one pixel per canvas unit), the UI pointer dispatcher and a
/// kit canvas. Points are canvas units from the bottom-left.
struct UiKitTest : ::testing::Test {
    testing_support::TestEngine t;
    ScriptedInput* input = nullptr;
    engine::Transform* canvas = nullptr;

    void SetUp() override {
        engine::Input::State().SetWindowSize(540, 960, 540, 960);
        engine::Input::State().StopTextInput();
        input = &t.engine().AddModule(std::make_unique<ScriptedInput>());
        t.engine().AddModule(std::make_unique<engine::UiEventModule>(t.engine()));
        canvas = &swingshot::ui::Canvas(t.scene(), "Canvas").transform();
        t.Frame();
    }
    void TearDown() override {
        engine::Input::State().CancelPointer();
        engine::Input::State().StopTextInput();
        engine::Input::State().BeginFrame();
        engine::Input::State().BeginFrame();
    }

    void Down(engine::Vec2 p) {
        input->Queue([p](engine::InputState& in) { in.MouseButton(true, p.x, 960 - p.y); });
        t.Frame();
    }
    void MoveTo(engine::Vec2 p) {
        input->Queue([p](engine::InputState& in) { in.MouseMove(p.x, 960 - p.y); });
        t.Frame();
    }
    void Up(engine::Vec2 p) {
        input->Queue([p](engine::InputState& in) { in.MouseButton(false, p.x, 960 - p.y); });
        t.Frame();
    }
    void Tap(engine::Vec2 p) {
        Down(p);
        Up(p);
    }
    /// Press at `from`, move in `steps` equal frames to `to`, release there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        Down(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Up(to);
    }
    /// The screen centre of an element.
    static engine::Vec2 Centre(const engine::GameObject& o) {
        auto* rect = o.GetComponent<engine::RectTransform>();
        return engine::Vec2(rect->LocalToScreen() * engine::Vec4(rect->rect().center(), 0, 1));
    }
    static engine::GameObject& Child(const engine::GameObject& parent, const std::string& name) {
        for (engine::Transform* c : parent.transform().children()) {
            if (c->gameObject().name == name) return c->gameObject();
        }
        throw std::runtime_error("no child named " + name);
    }
};

}  // namespace kit_testing

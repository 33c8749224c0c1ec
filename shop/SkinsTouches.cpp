#include "shop/SkinsTouches.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiTree.h"
#include "shop/Skins.h"

namespace swingshot {

namespace {
using Sample = engine::PointerSample;
// Ring units per pixel on a 480-pixel-wide screen; wider screens scale it down.
constexpr float kUnitsPerPixel = 0.0021f;
constexpr float kReferenceWidth = 480.0f;
// Presses above this share of the height belong to the buttons there.
constexpr float kGestureTop = 0.8f;
// Only presses below this share of the height take the ring.
constexpr float kRingTop = 0.5f;
}  // namespace

void SkinsTouches::Start() {
    if (!skins) throw std::logic_error("SkinsTouches needs the skins screen");
}

void SkinsTouches::Update() {
    const engine::InputState& in = engine::Input::State();
    for (const Sample& s : in.pointerSamples()) {
        const double age = std::max(0.0, in.frameTime() - s.time);
        switch (s.kind) {
            case Sample::Kind::Down: Press(s.position, age); break;
            case Sample::Kind::Move: Move(s.position, age); break;
            case Sample::Kind::Up: Release(s.position, age); break;
        }
    }
}

engine::Vec2 SkinsTouches::Delta(engine::Vec2 from, engine::Vec2 to) const {
    const float widthScale = static_cast<float>(engine::Screen::width()) / kReferenceWidth;
    return kUnitsPerPixel * (to - from) / widthScale;
}

void SkinsTouches::Press(engine::Vec2 p, double age) {
    // A press on the UI (Select, Locked included, the tabs, Back) is the UI's, never the start of
    // a swipe.
    if (engine::UiTree::TopmostHit(engine::Engine::Current().scenes().loadedScenes(), p)) return;
    const float height = static_cast<float>(engine::Screen::height());
    if (p.y >= kGestureTop * height) return;
    lastPoint_ = p;
    mouseDown_ = true;
    if (p.y < kRingTop * height) {
        touching_ = true;
        if (menuIndex == 0) skins->StartedTouching(p, age);
    }
    startingPoint_ = p;
}

void SkinsTouches::Move(engine::Vec2 p, double age) {
    if (!mouseDown_) return;
    if (touching_ && menuIndex == 0) skins->Touching(Delta(startingPoint_, p), Delta(lastPoint_, p), age);
    lastPoint_ = p;
}

void SkinsTouches::Release(engine::Vec2 p, double age) {
    if (!mouseDown_) return;
    // The release may end somewhere the last movement event did not report.
    if (p != lastPoint_) Move(p, age);
    mouseDown_ = false;
    if (menuIndex == 0) skins->StoppedTouching(age);
    touching_ = false;
}

void SkinsTouches::ResetStartingPoint() {
    startingPoint_ = engine::Input::PointerPosition();
}

void SkinsTouches::SetMenuIndex(int index) {
    if (touching_ && menuIndex == 0) skins->StoppedTouching(0);
    menuIndex = index;
    mouseDown_ = touching_ = false;
}

}  // namespace swingshot

/*
 * Shows the player's keys on the main menu and swaps them for an open button once there are enough
 * for a chest. Build makes two overlays on the same spot, and Setup, first run by Start, shows
 * exactly one of them according to the KeyManager's count. The button leads to Open, which starts
 * the fade to the chest scene and resets the keys. The widget keeps no count of its own, so Setup
 * has to run again to show a change.
 */
#include "progression/KeyChestUI.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kit/SceneFlow.h"
#include "kit/SceneNames.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "progression/KeyManager.h"

namespace swingshot {

namespace {
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;

// Looks the manager up on each call instead of keeping a pointer, so a replaced Instance is picked
// up.
KeyManager& Keys() {
    if (!KeyManager::Instance) throw std::logic_error("KeyChestUI needs the KeyManager, and none exists");
    return *KeyManager::Instance;
}
}  // namespace

KeyChestUI& KeyChestUI::Build(engine::Transform& parent, const Place& place) {
    engine::GameObject& root = ui::Rect(parent, "KeyChestUI", place);
    KeyChestUI& widget = root.AddComponent<KeyChestUI>();

    engine::GameObject& keyOverlay = ui::Rect(root.transform(), "Keys", Place::Fill(0));
    ui::Panel(keyOverlay, kNavyGlass, 24);
    ui::Text(ui::Rect(keyOverlay.transform(), "Caption", Place::At(Vec2(0.5f, 1), Vec2(0, -8), Vec2(130, 30), Vec2(0.5f, 1))),
             "KEYS", 22, kWhite);
    const float slot = 34;
    // Three matches KeyManager's maxKeys_ but is not read from it; if the cap changes, this loop
    // has to follow.
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -40, 0 and 40; with slots 34 wide that leaves gaps of 6.
        engine::GameObject& key = ui::Rect(keyOverlay.transform(), "Key" + std::to_string(i + 1),
                                           Place::At(Vec2(0.5f, 0), Vec2((i - 1) * 40.0f, 14), Vec2(slot), Vec2(0.5f, 0)));
        widget.keys.push_back(&ui::Panel(key, kWhite, 10));
        ui::Text(key, "钥", 22, kNavy);
    }
    widget.keyOverlay = &keyOverlay;

    engine::GameObject& openOverlay = ui::Rect(root.transform(), "Open", Place::Fill(0));
    ui::ChunkyButton(openOverlay.transform(), "OpenButton", Vec2(0.5f), Vec2(0), Vec2(place.size.x, place.size.y * 0.7f),
                     "OPEN", ui::kGoldButton)
        .onClick.Subscribe([&widget] { widget.Open(); });
    widget.openOverlay = &openOverlay;
    return widget;
}

void KeyChestUI::Start() {
    if (!keyOverlay || !openOverlay) throw std::logic_error("KeyChestUI needs its key and open overlays");
    Setup();
}

void KeyChestUI::Setup() {
    const KeyManager& manager = Keys();
    const int32_t held = manager.numKeys();
    // The button appears only in this branch. Open does not check the count itself, so it relies
    // on this test.
    if (held >= manager.maxKeys()) {
        openOverlay->SetActive(true);
        keyOverlay->SetActive(false);
        Pulse();
        engine::Log::Info("keys: " + std::to_string(held) + " of " + std::to_string(manager.maxKeys()) +
                          ", open button pulsing");
        // The key slots are hidden now, so they need no colouring.
        return;
    }
    openOverlay->SetActive(false);
    keyOverlay->SetActive(true);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i]) throw std::logic_error("KeyChestUI: key slot " + std::to_string(i + 1) + " has no image");
        // With two keys held, slots 0 and 1 turn white and slot 2 black.
        keys[i]->color = static_cast<int32_t>(i) < held ? engine::Color::White() : engine::Color::Black();
    }
    engine::Log::Info("keys: " + std::to_string(held) + " of " + std::to_string(manager.maxKeys()));
}

void KeyChestUI::Pulse() {
    // Setup may run again during a pulse. The old sequence has to end before the scale is reset,
    // or two would drive the same transform.
    if (pulseSeq_) pulseSeq_->Kill(false);
    engine::Transform& t = openOverlay->transform();
    // A pulse cut short may have left the button anywhere between 1 and 1.08.
    t.SetLocalScale(engine::Vec3(1));
    pulseSeq_ = engine::Tweens::NewSequence();
    pulseSeq_->SetTarget(*openOverlay);  // ends with the menu
    engine::TweenHandle grow = engine::Tweens::Scale(t, 1.08f, 0.8f);
    grow->SetEase(engine::Ease::InOutSine);
    engine::TweenHandle shrink = engine::Tweens::Scale(t, 1.0f, 0.8f);
    shrink->SetEase(engine::Ease::InOutSine);
    // One round takes 1.6 s and ends at the scale it began with, so the loop repeats without a
    // jump.
    pulseSeq_->Append(grow).Append(shrink);
    // A ready chest's pulse is ambient: it holds when the screen is left alone.
    pulseSeq_->SetLoops(-1).SetAmbient();
}

void KeyChestUI::Open() {
    // Fetched first, so a missing manager throws before any fade starts.
    KeyManager& manager = Keys();
    engine::Log::Info("keys: open chest");
    SceneFlow::DefaultTransition(scenes::kChest);
    // Spent as the fade starts: leaving the chest early never gives the keys back.
    manager.Reset();
}

}  // namespace swingshot

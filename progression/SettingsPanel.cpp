/*
 * Builds a scene's settings drop-down in code and wires its controls to the sound and haptics
 * services. BuildSettingsPanel first makes sure a haptics service exists, then lays out the
 * canvas, the gear, the card and its rows, and hands the finished pieces to a SettingsManager on
 * the canvas object. The button and switch handlers hold a reference to that manager and pass
 * clicks on to it. The row helpers place things by distance from the card's top edge, so y values
 * are negative and grow downwards.
 */
#include "progression/SettingsPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kit/HapticManager.h"
#include "kit/SettingsManager.h"
#include "kit/SoundManager.h"
#include "kit/ui/Layout.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Toggle.h"
#include "kit/ui/Widgets.h"
#include "progression/NicknameInputField.h"
#include "progression/NicknameRule.h"

namespace swingshot {

namespace {
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;

// Above the HUD and the menus, below the scene fade.
constexpr int kSettingsSortingOrder = 50;
// The field takes a few characters more than a name may have, so an over-long name can be typed
// and then refused with its reason instead of being cut silently.
constexpr int kFieldMaxChars = kNicknameMaxChars + 8;

// The left-middle pivot makes `y` the centre line of the row, 28 units in from the left edge.
engine::TextLabel& RowCaption(Transform& face, const char* name, const char* text, float y) {
    GameObject& o = ui::Rect(face, name, Place::At(Vec2(0, 1), Vec2(28, y), Vec2(200, 50), Vec2(0, 0.5f)));
    engine::TextLabel& label = ui::Text(o, text, 26, kWhite);
    label.align = engine::TextAlign::Left;
    return label;
}

// The switch mirrors its caption: same `y`, but 28 units in from the right edge, so the two line
// up.
ui::Toggle& SwitchRow(Transform& face, const char* name, const char* caption, float y, bool on) {
    // The joined name is a temporary that lives only until this call returns.
    RowCaption(face, (std::string(name) + "Caption").c_str(), caption, y);
    return ui::Toggle::Build(face, name, Place::At(Vec2(1, 1), Vec2(-28, y), Vec2(96, 50), Vec2(1, 0.5f)), on);
}

// The rows stack by their top edges: the field starts at -300 and is 60 high, so it ends at -360,
// and the reason line at -368 leaves a gap of 8. Changing one height means moving what lies below
// it.
NicknameInputField& NicknameRow(Transform& face) {
    RowCaption(face, "NicknameCaption", "NAME", -250);
    GameObject& fieldRow = ui::Rect(face, "NicknameRow", Place::At(Vec2(0.5f, 1), Vec2(0, -300), Vec2(400, 60), Vec2(0.5f, 1)));
    ui::TextField& field =
        ui::TextField::Build(fieldRow.transform(), "NicknameInput", Place::At(Vec2(0.5f), Vec2(0), Vec2(400, 60)),
                             "Your name", kFieldMaxChars);
    GameObject& reason =
        ui::Rect(face, "NicknameReason", Place::At(Vec2(0.5f, 1), Vec2(0, -368), Vec2(400, 30), Vec2(0.5f, 1)));
    // The component sits on the row object, while the reason text it writes to hangs on the card
    // face beside that row.
    NicknameInputField& nickname = fieldRow.AddComponent<NicknameInputField>();
    nickname.field = &field;
    nickname.reasonText = &ui::Text(reason, "", 20, kCoral, kWhite);
    return nickname;
}

}  // namespace

SettingsPanel BuildSettingsPanel(engine::Scene& scene) {
    // Runs before the switches are built, so an existing service is kept and a second one is never
    // added here.
    if (!HapticManager::Instance) scene.CreateObject("Haptics").AddComponent<HapticManager>();
    const bool muted = SoundManager::Instance().isMuted;

    Transform& top = ui::Canvas(scene, "Settings", kSettingsSortingOrder).transform();
    SettingsManager& settings = top.gameObject().AddComponent<SettingsManager>();
    engine::Button& gear =
        ui::ChunkyButton(top, "SettingsButton", Vec2(1, 1), Vec2(-44, -120), Vec2(64, 64), "⚙", ui::kBlueButton);

    GameObject& face = ui::Card(top, "SettingsDropdown", Place::At(Vec2(0.5f, 1), Vec2(0, -160), Vec2(460, 540), Vec2(0.5f, 1)),
                                "SETTINGS", ui::kBlueButton, 44);
    // The card hands back its inner face; the face's parent is the whole card. That outer object
    // is what the manager gets as its drop-down, so frame and contents are handled together.
    GameObject& dropdown = face.transform().parent()->gameObject();
    // The panel keeps presses from the course below it: a tap on it is no swipe.
    dropdown.GetComponent<engine::Image>()->raycastTarget = true;
    settings.settingsDropdown = &dropdown;
    settings.soundToggle = &SwitchRow(face.transform(), "SoundToggle", "SOUND", -110, !muted);
    settings.hapticsToggle = &SwitchRow(face.transform(), "HapticsToggle", "HAPTICS", -180, true);
    NicknameInputField& nickname = NicknameRow(face.transform());

    engine::Button& home = ui::ChunkyButton(face.transform(), "HomeButton", Vec2(0.5f, 0), Vec2(-100, 60), Vec2(170, 76),
                                            "HOME", ui::kGoldButton);
    engine::Button& close = ui::ChunkyButton(face.transform(), "CloseButton", Vec2(0.5f, 0), Vec2(100, 60), Vec2(170, 76),
                                             "CLOSE", ui::kRedButton);

    gear.onClick.Subscribe([&settings] {
        if (settings.isShown()) settings.Hide(); else settings.Show();
    });
    close.onClick.Subscribe([&settings] { settings.Hide(); });
    home.onClick.Subscribe([&settings] { settings.Home(); });
    // A click flips the switch itself; the manager applies the flip and shows the stored state.
    settings.soundToggle->onChanged.Subscribe([&settings](bool on) {
        // `on` equal to `isMuted` means that switch and sound disagree, for example on while
        // muted. Only then is the sound toggled; a change that merely brings the switch in line
        // with the sound does nothing.
        if (on == SoundManager::Instance().isMuted) settings.ToggleSound();
    });
    settings.hapticsToggle->onChanged.Subscribe([&settings](bool on) {
        // The same guard, written with != because `hapticEnabled` has the same sense as the
        // switch, where `isMuted` has the opposite one. With no haptics service the click changes
        // nothing.
        if (HapticManager::Instance && on != HapticManager::Instance->hapticEnabled) settings.ToggleHaptics();
    });
    return {settings, nickname};
}

}  // namespace swingshot

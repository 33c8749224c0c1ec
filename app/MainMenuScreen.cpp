/*
 * Builds the main menu around one SampleMainMenu component on the canvas. The builders store
 * widget pointers in it and subscribe their buttons to its methods, so taps on the deck row, the
 * buttons and the tabs end in the same few operations. Services are ensured before any widget,
 * because the deck row reads DeckManager::Instance for its size. The click handlers hold the menu
 * by reference, so it has to live as long as the buttons under its canvas.
 */
#include "app/MainMenuScreen.h"

#include "app/GameServices.h"
#include "app/NavBar.h"
#include "app/SampleMainMenu.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "kit/Assets.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "online/OnlineScenes.h"
#include "online/ShareManager.h"
#include "progression/DeckCardUI.h"
#include "progression/DeckManager.h"
#include "progression/KeyChestUI.h"
#include "progression/LeagueLevelUp.h"
#include "progression/NicknameInputField.h"
#include "progression/SettingsPanel.h"
#include "progression/TrophyUI.h"
#include "shop/ShopScreen.h"

namespace swingshot {

namespace {
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using ui::Place;
using namespace ui::Palette;

// The navigation bar's tabs; HOME is this menu.
enum Tab { kStoreTab, kDeckTab, kHomeTab, kSkinsTab, kChestTab };

/// The golfer's stage in the middle of the screen, in front of a camera of its own; the menu puts
/// the golfer on it when it opens.
Transform& BuildStage(engine::Scene& scene) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition(Vec3(0, 1.3f, 7.5f));
    cam.transform().LookAt(Vec3(0, 0.75f, 0));
    engine::Camera& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 40;
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.backgroundColor = engine::Color::FromBytes(0x3f, 0x9b, 0xff);
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles(Vec3(40, 160, 0));
    sun.AddComponent<engine::Light>().intensity = 1.1f;

    GameObject& stage = scene.CreateObject("Stage");
    stage.transform().SetPosition(Vec3(0, -0.2f, 0));
    stage.transform().SetEulerAngles(Vec3(0, 20, 0));
    return stage.transform();
}

// Returns the label with empty text; the menu keeps it to show the nickname, and the settings
// panel's handler rewrites it.
engine::TextLabel& BuildNamePlate(Transform& top) {
    GameObject& plate = ui::Rect(top, "NamePlate", Place::At(Vec2(0.5f), Vec2(0, 190), Vec2(360, 56)));
    ui::Panel(plate, kNavyGlass, 28);
    return ui::Text(plate, "", 30, kWhite);
}

// The current deck above Play; a tap on it opens the deck scene.
void BuildDeckRow(Transform& top, SampleMainMenu& menu) {
    GameObject& row = ui::Rect(top, "DeckRow", Place::At(Vec2(0.5f, 0), Vec2(0, 340), Vec2(360, 110)));
    // Without a DeckManager instance the row still gets four slots.
    const int slots = DeckManager::Instance ? DeckManager::Instance->deckSize() : 4;
    for (int i = 0; i < slots; ++i) {
        // Centres the slots on the row, 90 apart: four slots land at -135, -45, 45 and 135,
        // leaving gaps of 10 between cards 80 wide.
        const float x = 90.0f * (static_cast<float>(i) - static_cast<float>(slots - 1) / 2.0f);
        DeckCardUI& slot = DeckCardUI::Build(row.transform(), "DeckCard" + std::to_string(i),
                                             Place::At(Vec2(0.5f), Vec2(x, 0), Vec2(80, 104)));
        // The result is used without a null check, so DeckCardUI::Build has to put the Button on
        // the slot's own object.
        slot.gameObject().GetComponent<engine::Button>()->onClick.Subscribe([&menu] { menu.EditDeck(); });
        menu.deckCards.push_back(&slot);
    }
}

void BuildButtons(Transform& top, SampleMainMenu& menu) {
    BuildDeckRow(top, menu);
    ui::ChunkyButton(top, "PlayButton", Vec2(0.5f, 0), Vec2(0, 230), Vec2(320, 100), "PLAY", ui::kGreenButton)
        .onClick.Subscribe([&menu] { menu.Play(); });
    // One row button: `operation` is a pointer to the menu method its click runs, which lets a
    // single loop wire up different actions.
    struct Entry {
        const char* name;
        const char* caption;
        void (SampleMainMenu::*operation)();
        ui::ButtonColors colors;
    };
    const Entry entries[] = {
        {"EditDeckButton", "DECK", &SampleMainMenu::EditDeck, ui::kBlueButton},
        {"SkinsButton", "SKINS", &SampleMainMenu::Skins, ui::kBlueButton},
        {"ChestButton", "CHEST", &SampleMainMenu::Chest, ui::kGoldButton},
        {"StoreButton", "STORE", &SampleMainMenu::Store, ui::kGoldButton},
    };
    // The bound repeats the table's length, so a new entry needs both changed. The buttons sit 130
    // apart, at -195, -65, 65 and 195, which centres four of them; another count needs a new start
    // offset too.
    for (int i = 0; i < 4; ++i) {
        const Entry& e = entries[i];
        // The handler copies the method pointer as `op`, because `e` refers to the local table,
        // which is gone by the time anyone clicks.
        ui::ChunkyButton(top, e.name, Vec2(0.5f, 0), Vec2(-195 + 130.0f * static_cast<float>(i), 130), Vec2(120, 72),
                         e.caption, e.colors)
            .onClick.Subscribe([&menu, op = e.operation] { (menu.*op)(); });
    }
    ui::ChunkyButton(top, "ComingSoonButton", Vec2(0, 0.5f), Vec2(78, 60), Vec2(128, 64), "EVENTS", ui::kRedButton)
        .onClick.Subscribe([&menu] { menu.ComingSoon(); });
}

void BuildNavBar(Transform& top, SampleMainMenu& menu) {
    // The captions must stay in the order of the Tab enum, since the handler below receives only
    // the tab's index.
    NavBar& nav = NavBar::Build(top, Place::Span(Vec2(0), Vec2(1, 0), Vec2(0, 0), Vec2(0, 72), Vec2(0.5f, 0)),
                                {"STORE", "DECK", "HOME", "SKINS", "CHEST"});
    // Build leaves tab 0, STORE, selected, so the highlight is moved to HOME here. This happens
    // before the subscription, so the opening selection never reaches the handler.
    nav.SelectOption(kHomeTab);
    nav.onSelected.Subscribe([&menu](int tab) {
        switch (tab) {
            case kStoreTab: menu.Store(); break;
            case kDeckTab: menu.EditDeck(); break;
            case kSkinsTab: menu.Skins(); break;
            case kChestTab: menu.Chest(); break;
            default: break;
        }
    });
}

// The CanvasGroup sits on the plate itself, so one alpha fades the panel and its text together.
void BuildNotice(Transform& top, SampleMainMenu& menu) {
    GameObject& notice = ui::Rect(top, "ComingSoonNotice", Place::At(Vec2(0.5f), Vec2(0, -20), Vec2(380, 96)));
    ui::Panel(notice, kNavy, 30);
    menu.noticeText = &ui::Text(notice, "COMING SOON!", 40, kSun);
    menu.comingSoonPopup = &notice.AddComponent<engine::CanvasGroup>();
}

}  // namespace

void BuildMainMenuScreen(engine::Scene& scene) {
    EnsureGameServices(scene, AssetsDir());
    AddBackgroundConnection(scene);
    Transform& stage = BuildStage(scene);
    Transform& top = ui::Canvas(scene, "MainMenu").transform();
    // Added before the widgets because their handlers capture it. Its pointers are filled in
    // during the rest of this function, ahead of Start, which uses them.
    SampleMainMenu& menu = top.gameObject().AddComponent<SampleMainMenu>();
    menu.stage = &stage;

    TrophyUI::Build(top, Place::At(Vec2(0, 1), Vec2(14, -16), Vec2(440, 110), Vec2(0, 1)));
    BuildCurrencyCounters(top, Vec2(-14, -162));
    engine::TextLabel& namePlate = BuildNamePlate(top);
    menu.namePlate = &namePlate;
    BuildButtons(top, menu);
    BuildNavBar(top, menu);
    ShareManager::BuildButton(top);
    BuildNotice(top, menu);
    // Mirrors the EVENTS button: the same 60 offset from mid-height, 78 in from the opposite edge.
    menu.keyChest = &KeyChestUI::Build(top, Place::At(Vec2(1, 0.5f), Vec2(-78, 60), Vec2(136, 110)));
    // Built ahead of the info button, whose handler captures it. That order would leave the popup
    // beneath the button, hence the move to last sibling afterwards.
    LeagueLevelUp& league = LeagueLevelUp::Build(top);
    menu.leagueLevelUp = &league;
    ui::ChunkyButton(top, "LeagueInfoButton", Vec2(1, 1), Vec2(-44, -48), Vec2(60, 60), "i", ui::kGoldButton)
        .onClick.Subscribe([&league] { league.ShowInfo(); });
    // Popups last: they draw over the rest.
    league.transform().SetAsLastSibling();

    SettingsPanel settings = BuildSettingsPanel(scene);
    // The menu shows the nickname once, in its Start; a name set later in the settings reaches the
    // plate through this handler.
    settings.nickname.onNameSet.Subscribe([&namePlate](const std::string& name) {
        namePlate.SetText(name);
        engine::Log::Info("main menu: name plate " + name);
    });
}

}  // namespace swingshot

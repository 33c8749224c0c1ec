/*
 * Builds and drives the rematch panel: two buttons in the given slot and three notices on a
 * separate canvas. Clicks pass through the panel to the manager, and the manager's two events come
 * back to switch notices and the Rematch button. Build must fill in each pointer before the
 * component wakes, because Awake rejects a panel with a missing part. The component sits on an
 * object of its own, so hiding the panel's root does not disable it or end its subscriptions.
 */
#include "online/RematchUIManager.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "online/RematchManager.h"

namespace swingshot {

namespace {
using engine::GameObject;
// Above the game-over screen's own canvas.
constexpr int kNoticesSortingOrder = 5;
using engine::Vec2;
using ui::Place;

/// One line of the panel, hidden until its moment.
GameObject& NoticeLine(engine::Transform& root, const char* name, float y, const std::string& text, engine::Color color) {
    GameObject& line = ui::Rect(root, name, Place::At(Vec2(0.5f, 0), Vec2(0, y), Vec2(470, 48)));
    ui::Panel(line, ui::Palette::kNavy, 24);
    ui::Text(line, text, 24, color);
    return line;
}
}  // namespace

RematchUIManager& RematchUIManager::Build(engine::Transform& slot, RematchManager& manager) {
    GameObject& root = ui::Rect(slot, "RematchPanel", Place::Fill(0));
    // The notices stack above the buttons on a canvas of their own, over whatever the screen drew
    // there; against a bot the waiting and the left notice show together.
    engine::Transform& notices = ui::Canvas(slot.gameObject().scene(), "RematchNotices", kNoticesSortingOrder).transform();
    GameObject& left = NoticeLine(notices, "OpponentLeft", 286, "Your opponent has left", ui::Palette::kCoral);
    GameObject& wants = NoticeLine(notices, "OpponentWantsRematch", 286, "Your opponent wants a rematch!", ui::Palette::kSun);
    GameObject& waiting = NoticeLine(notices, "WaitingForOpponent", 234, "Waiting for your opponent...", ui::Palette::kWhite);
    engine::Button& rematch = ui::ChunkyButton(root.transform(), "RematchButton", Vec2(0.5f), Vec2(-118, 0), Vec2(220, 84),
                                               "REMATCH", ui::kBlueButton);
    engine::Button& leave =
        ui::ChunkyButton(root.transform(), "LeaveButton", Vec2(0.5f), Vec2(118, 0), Vec2(220, 84), "LEAVE", ui::kRedButton);

    GameObject& panelObject = slot.gameObject().scene().CreateObject("RematchUI");
    // Inactive while the fields are assigned; otherwise Awake could find them null and throw.
    panelObject.SetActive(false);
    RematchUIManager& panel = panelObject.AddComponent<RematchUIManager>();
    panel.rematchManager = &manager;
    panel.popupRoot = &root;
    panel.rematchButton = &rematch.gameObject();
    panel.requestRematchPopup = &waiting;
    panel.opponentRequestRematchPopup = &wants;
    panel.opponentLeftPopup = &left;
    panelObject.SetActive(true);
    rematch.onClick.Subscribe([&panel] { panel.RequestRematch(); });
    leave.onClick.Subscribe([&panel] { panel.Leave(); });
    return panel;
}

RematchUIManager& RematchUIManager::BuildOffer(engine::Transform& slot) {
    // Its list of displays is left empty, so this manager poses no golfers and only runs the
    // offer.
    RematchManager& manager = slot.gameObject().scene().CreateObject("RematchManager").AddComponent<RematchManager>();
    return Build(slot, manager);
}

void RematchUIManager::Awake() {
    if (!rematchManager || !popupRoot || !rematchButton || !requestRematchPopup || !opponentRequestRematchPopup ||
        !opponentLeftPopup) {
        throw std::logic_error("RematchUIManager needs its manager, root, button and three notices");
    }
    requestRematchPopup->SetActive(false);
    opponentRequestRematchPopup->SetActive(false);
    opponentLeftPopup->SetActive(false);
}

void RematchUIManager::OnEnable() {
    if (subscribed_) return;
    // Holds the manager subscribed to, so disabling detaches from the same one and a second enable
    // returns early.
    subscribed_ = engine::Ref<RematchManager>(rematchManager);
    requested_ = rematchManager->OnOpponentRequestedRematch.Subscribe([this] { OpponentRequestedRematch(); });
    left_ = rematchManager->OnOpponentLeft.Subscribe([this] { OpponentLeft(); });
}

void RematchUIManager::OnDisable() {
    // The manager may already be gone when the scene is torn down.
    if (RematchManager* m = subscribed_.Get()) {
        m->OnOpponentRequestedRematch.Unsubscribe(requested_);
        m->OnOpponentLeft.Unsubscribe(left_);
    }
    subscribed_.Reset();
}

// Covers the two buttons only, because the notices hang on their own canvas.
void RematchUIManager::Show() { popupRoot->SetActive(true); }
void RematchUIManager::Hide() { popupRoot->SetActive(false); }

void RematchUIManager::RequestRematch() {
    // The panel changes before the request goes out, because the manager may start the game within
    // that call if the opponent has already asked.
    requestRematchPopup->SetActive(true);
    rematchButton->SetActive(false);
    rematchManager->RequestRematch();
}

void RematchUIManager::Leave() { rematchManager->Leave(); }

void RematchUIManager::OpponentRequestedRematch() {
    opponentLeftPopup->SetActive(false);
    opponentRequestRematchPopup->SetActive(true);
}

void RematchUIManager::OpponentLeft() {
    opponentRequestRematchPopup->SetActive(false);
    opponentLeftPopup->SetActive(true);
    // With nobody left to ask, the button goes; a waiting notice from an earlier request stays up.
    rematchButton->SetActive(false);
}

}  // namespace swingshot

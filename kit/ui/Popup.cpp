#include "kit/ui/Popup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kit/ui/Palette.h"
#include "kit/ui/Widgets.h"

namespace swingshot::ui {

using engine::Vec2;

Popup& Popup::Build(engine::Transform& parent, std::string name, Vec2 cardSize, const std::string& title,
                    bool closeButton) {
    engine::GameObject& root = Fill(parent, std::move(name));
    Popup& popup = root.AddComponent<Popup>();
    // The veil and the card are siblings: a press on the card must not reach the veil's button.
    engine::GameObject& veil = Fill(root.transform(), "Backdrop");
    Panel(veil, Palette::kDim, 0, Hits::Block);
    veil.AddComponent<engine::Button>().onClick.Subscribe([&popup] { popup.Close(); });
    engine::GameObject& face =
        Card(root.transform(), "Card", Place::At(Vec2(0.5f), Vec2(0), cardSize), title, kBlueButton, 38);
    // The card keeps presses from the veil and from what lies below.
    face.transform().parent()->gameObject().GetComponent<engine::Image>()->raycastTarget = true;
    if (closeButton) {
        engine::Button& close = ChunkyButton(face.transform(), "CloseButton", Vec2(1, 1), Vec2(-42, -44),
                                             Vec2(60, 60), "✕", kRedButton);
        close.onClick.Subscribe([&popup] { popup.Close(); });
    }
    popup.face_ = &face;
    root.SetActive(false);
    return popup;
}

engine::Transform& Popup::body() const {
    return face_->transform();
}

void Popup::Open() {
    gameObject().SetActive(true);
}

void Popup::Close() {
    if (!isOpen()) return;
    gameObject().SetActive(false);
    onClosed.Invoke();
}

bool Popup::isOpen() const {
    return gameObject().activeSelf();
}

}  // namespace swingshot::ui

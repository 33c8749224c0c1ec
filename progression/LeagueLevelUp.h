#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class RectTransform;
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

namespace ui {
class Popup;
}

/// The league popup of the main menu: "Level Up!" with the old league sliding away and the new one
/// sliding in, then what a win is worth now; or, on request, the current league alone.
class LeagueLevelUp : public engine::Component {
public:
    ui::Popup* popup = nullptr;
    engine::TextLabel* oldLeagueText = nullptr;
    engine::TextLabel* newLeagueText = nullptr;
    /// Shown when the climb's animation ends (the OK button).
    engine::GameObject* enableOnFinish = nullptr;
    engine::TextLabel* earningsText = nullptr;
    engine::GameObject* earningsRoot = nullptr;
    engine::TextLabel* titleText = nullptr;

    /// The popup over the whole of `top` (build it last so it draws over the screen).
    static LeagueLevelUp& Build(engine::Transform& top);

    void Start() override;
    /// The climb from `oldLeague` to `newLeague`. Needs the profile and the league table.
    void Show(const std::string& oldLeague, const std::string& newLeague);
    /// The current league and what a win is worth in it.
    void ShowInfo();
    void Hide();
    /// Times Show was called: the menu announces each climb once.
    int climbsShown() const { return climbsShown_; }

private:
    void PlaceTexts();
    int climbsShown_ = 0;
};

}  // namespace swingshot

#pragma once
#include "engine/scene/Component.h"

namespace engine {
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

namespace ui {
class ProgressBar;
struct Place;
}  // namespace ui

/// The trophy bar of the menus: the trophy count, the progress towards the next league as a bar
/// and as "count/ceil", the league's name and number. Written once when the screen opens.
class TrophyUI : public engine::Component {
public:
    engine::TextLabel* trophyCountText = nullptr;
    engine::TextLabel* progressBarText = nullptr;
    ui::ProgressBar* slider = nullptr;
    engine::TextLabel* leagueNameText = nullptr;
    engine::TextLabel* leagueNumText = nullptr;

    /// A bar laid out by `place` (a fixed size, about 500 × 110) under `parent`.
    static TrophyUI& Build(engine::Transform& parent, const ui::Place& place);

    void Start() override { Setup(); }
    /// Writes every label from the profile and the league table. Needs both singletons.
    void Setup();
};

}  // namespace swingshot

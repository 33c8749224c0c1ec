/*
 * Lays out the trophy bar and fills it from the player profile and the league table. Build creates
 * the icon, labels and progress bar with empty texts and stores pointers to them; Setup, which
 * Start calls, writes the values through those pointers. Nothing here listens for later changes,
 * so a new trophy count appears only when Setup runs again.
 */
#include "progression/TrophyUI.h"

#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Layout.h"
#include "kit/ui/ProgressBar.h"
#include "kit/ui/Widgets.h"
#include "progression/LeagueManager.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

namespace {
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;

// Starts with an empty text; Setup writes the real one.
engine::TextLabel& Label(engine::Transform& parent, const char* name, const Place& place, float size,
                         engine::Color color, engine::TextAlign align) {
    engine::TextLabel& label = ui::Text(ui::Rect(parent, name, place), "", size, color);
    label.align = align;
    return label;
}
}  // namespace

// Sets all five pointers that Setup uses without checking. A bar put together in another way must
// set them before Start runs.
TrophyUI& TrophyUI::Build(engine::Transform& parent, const ui::Place& place) {
    engine::GameObject& bar = ui::Rect(parent, "TrophyUI", place);
    ui::Panel(bar, kNavyGlass, 24);
    engine::Transform& t = bar.transform();
    TrophyUI& trophies = bar.AddComponent<TrophyUI>();
    ui::Icon(t, "TrophyIcon", Place::At(Vec2(0, 0.5f), Vec2(14, 0), Vec2(70), Vec2(0, 0.5f)), "★", kSun, kNavy);
    trophies.trophyCountText = &Label(t, "TrophyCount", Place::At(Vec2(0, 1), Vec2(94, -10), Vec2(60, 40), Vec2(0, 1)),
                                      32, kSun, engine::TextAlign::Left);
    trophies.leagueNumText = &Label(t, "LeagueNumber", Place::At(Vec2(1, 1), Vec2(-16, -12), Vec2(120, 34), Vec2(1, 1)),
                                    20, kWhite, engine::TextAlign::Right);
    trophies.leagueNameText = &Label(t, "LeagueName", Place::At(Vec2(0, 1), Vec2(160, -10), Vec2(150, 40), Vec2(0, 1)),
                                     22, kWhite, engine::TextAlign::Left);
    engine::GameObject& track = ui::Rect(t, "Progress", Place::At(Vec2(0, 0), Vec2(94, 16), Vec2(330, 30), Vec2(0, 0)));
    // Slider and text share the track object, so the count/ceiling text lies over the bar and
    // moves with it.
    trophies.slider = &ui::ProgressBar::Build(track.transform(), "Slider", Place::At(Vec2(0.5f), Vec2(0), Vec2(330, 30)), engine::Color(1, 1, 1, 0.25f), kSun);
    trophies.progressBarText = &Label(track.transform(), "ProgressText", Place::Fill(), 20, kWhite, engine::TextAlign::Center);
    return trophies;
}

// Both singletons are checked before the first label is written, so a failed call leaves the bar
// as it was.
void TrophyUI::Setup() {
    if (!PlayerProfile::Instance || !LeagueManager::Instance) {
        throw std::logic_error("TrophyUI needs the player profile and the league table");
    }
    LeagueManager& leagues = *LeagueManager::Instance;
    const int32_t count = PlayerProfile::Instance->numTrophies();
    trophyCountText->SetText(std::to_string(count));
    // The bar shows 0 to 1; a negative count or one past the last ceiling shows empty or full.
    const float share = leagues.GetPercentToNext();
    // For example, a share of 1.2 shows as 1 and -0.1 as 0.
    slider->SetValue(share < 0 ? 0.0f : (share > 1 ? 1.0f : share));
    // The text takes the count as it is, not the limited share, so a full bar can stand beside a
    // count above the ceiling.
    progressBarText->SetText(std::to_string(count) + "/" + std::to_string(leagues.GetLeagueCeil()));
    leagueNameText->SetText(leagues.GetCurrentLeagueName());
    leagueNumText->SetText("League #" + std::to_string(leagues.GetCurrentLeagueNumber()));
}

}  // namespace swingshot

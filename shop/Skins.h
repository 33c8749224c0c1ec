#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class TextLabel;
}

namespace swingshot {

class ScrollRing;
class SkinsUI;

/// The skins screen: a ring of skin figures and a ring of emote figures, the select button for
/// the figure in front and the tabs between them. Skin figures are loose ragdolls that sway as
/// their ring turns; emote figures wear the selected skin and play their emote; choices the
/// player does not own are dimmed. Needs SkinManager and EmoteManager.
class Skins : public engine::Component {
public:
    /// Which ring is active.
    enum class State { Skins = 0, Emotes = 1 };
    /// Which emote kind the emote ring shows.
    enum class EmotesState { Celebrate = 0, Defeat = 1, Idle = 2 };

    /// Colour factor of a figure the player does not own.
    static constexpr float kNotOwnedDim = 0.15f;

    State state = State::Skins;
    EmotesState emotesState = EmotesState::Celebrate;
    /// Scene data.
    SkinsUI* skinsUI = nullptr;
    ScrollRing* skinsScrollRing = nullptr;
    ScrollRing* emotesScrollRing = nullptr;
    /// Shows the name of the choice in front. Optional scene data.
    engine::TextLabel* choiceName = nullptr;

    /// Spawns the skin figures in display order and shows their ring. Throws std::logic_error
    /// without its parts or without SkinManager and EmoteManager.
    void Start() override;
    /// The button for the figure in front; after the first second, the sway of the skin figures.
    void Update() override;

    /// Selects the choice in front (refused by the owners when not owned).
    void Select();
    /// Back to the main menu, at once.
    void Back();
    /// The two top tabs.
    void ShowSkins();
    void ShowEmotes();
    /// The emote tabs: only while the emote ring is active, and only when `forceShow` or another
    /// kind is on show; the ring is rebuilt with that kind.
    void ShowEmotesCelebrate(bool forceShow);
    void ShowEmotesDefeat(bool forceShow);
    void ShowEmotesIdle(bool forceShow);

    /// The gestures of SkinsTouches, for the active ring; `age` is how long before the end of
    /// this frame they happened. Deltas are ring units (pixels scaled by the screen width).
    void StartedTouching(engine::Vec2 point, double age = 0);
    void Touching(engine::Vec2 deltaStarting, engine::Vec2 deltaLast, double age = 0);
    void StoppedTouching(double age = 0);

    /// Fills the rings (sorted: display order, otherwise index order).
    void SpawnSkins(bool sortUnlocked);
    void SpawnEmotesCelebrate(bool sortUnlocked);
    void SpawnEmotesDefeat(bool sortUnlocked);
    void SpawnEmotesIdle(bool sortUnlocked);

    /// Frames since the screen started.
    int64_t counter() const { return counter_; }
    /// The ring of the current state.
    ScrollRing& ActiveRing() const;
    /// "skin 4 (Gentleman)", "celebrate 2": the choice of the active ring with index `index`.
    std::string ChoiceName(int index) const;

private:
    void SpawnEmotes(EmotesState kind, bool sortUnlocked);
    void ShowEmoteKind(EmotesState kind, bool forceShow);
    bool Owned(int index) const;
    bool IsSelected(int index) const;
    void UpdateButton();
    void Sway();
    void LogSettled();
    void HoldWhileResting();

    int64_t counter_ = 0;
    bool held_ = false;
    int loggedSettled_ = -1;
};

}  // namespace swingshot

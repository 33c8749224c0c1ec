#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace swingshot {

class LeaderboardPlayerUI;
class PlayerController;
class RoundManager;

/// The in-match ranking of the remaining golfers by round points, with a marker line under the
/// places that survive the round. Rebuilt at every round by the round flow; reordered every frame
/// (only where something is drawn: the order is for the eye, the round keeps its own ranking).
class InGameLeaderboard : public engine::Component {
public:
    static constexpr bool kDrawnOnly = true;
    /// The local golfer. Scene data.
    PlayerController* mainPlayer = nullptr;
    /// Scene data.
    RoundManager* roundManager = nullptr;
    /// One row; its root carries a LeaderboardPlayerUI and a RectTransform. Scene data.
    engine::ObjectTemplate leaderboardPlayerTemplate;
    /// The container the rows are created in. Scene data.
    engine::GameObject* root = nullptr;
    /// The marker line, a child of `root`. Scene data.
    engine::GameObject* elimMarker = nullptr;
    /// The panel that slides aside while the player aims. Scene data.
    engine::RectTransform* container = nullptr;
    /// The rows, in the order of the round's start.
    std::vector<LeaderboardPlayerUI*> spawnedLeaderboardPlayers;
    /// The leaderboard of the loaded game scene; null in scenes without one.
    static InGameLeaderboard* Instance;
    /// The panel is at its full-width place (not slid aside).
    bool isBig = true;

    /// Height of a row and of the marker, canvas units, for stacking them down from the top of `root`.
    float rowHeight = 44.0f;
    /// Height of the marker line's slot, canvas units.
    float markerHeight = 10.0f;

    /// Becomes `Instance`; throws std::logic_error when a scene field is unset.
    void Awake() override;
    /// Clears `Instance` when it is this one.
    void OnDestroy() override;
    /// Hides `root` until the first round.
    void Start() override;
    /// Reorders the rows once they are shown.
    void Update() override;

    /// New rows for the round's remaining golfers, in their order; marker under the survivors.
    void SetupRound();
    /// Orders the rows by the round manager's ranking (round points, then the match's points,
    /// then the match's draw), so the rows above the marker are the ones the cut would keep.
    void UpdateLeaderboard();
    /// Slides the panel back to x = 0 over 0.5 s; the golfer calls it when not aiming.
    void MakeBig();
    /// Slides the panel to x = -155 over 0.5 s; the golfer calls it while the player aims.
    void MakeSmall();

    /// Sibling position of the marker in round `roundNumber` (0-based): under the top
    /// 7, 4 and 1 rows in the first three rounds, at the top from then on.
    static int MarkerSiblingIndex(int roundNumber);

private:
    void Layout();
};

}  // namespace swingshot

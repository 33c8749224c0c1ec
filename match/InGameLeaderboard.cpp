/*
 * Keeps one row per remaining golfer and a marker line as children of root, and stacks them by
 * sibling order. SetupRound replaces the rows and shows root, which Start had hidden. From then on
 * Update sorts the rows, refreshes their scores and puts the marker back at its slot. Both paths
 * end in Layout, which turns sibling order into positions. The slide of the surrounding panel is
 * independent of this.
 */
#include "match/InGameLeaderboard.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "golfers/PlayerController.h"
#include "match/LeaderboardPlayerUI.h"
#include "match/RoundManager.h"

namespace swingshot {

InGameLeaderboard* InGameLeaderboard::Instance = nullptr;

void InGameLeaderboard::Awake() {
    Instance = this;
    if (!roundManager || !root || !elimMarker || !container || !leaderboardPlayerTemplate.valid()) {
        throw std::logic_error("InGameLeaderboard: round manager, row template, root, marker and panel must be set");
    }
    // Sibling indices and Layout work on root's direct children, so a marker elsewhere would not
    // land between the rows.
    if (elimMarker->transform().parent() != &root->transform()) {
        throw std::logic_error("InGameLeaderboard: the marker must be a child of root");
    }
}

void InGameLeaderboard::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void InGameLeaderboard::Start() { root->SetActive(false); }

void InGameLeaderboard::Update() {
    if (root->activeSelf()) UpdateLeaderboard();
}

// Round 0 gives 7, round 1 gives 4 and round 2 gives 1; round 3 would give -2 and is held at 0.
int InGameLeaderboard::MarkerSiblingIndex(int roundNumber) { return std::max(0, 7 - 3 * roundNumber); }

void InGameLeaderboard::SetupRound() {
    for (LeaderboardPlayerUI* row : spawnedLeaderboardPlayers) {
        // Out of the stack at once; the object itself goes at the end of the frame.
        row->transform().SetParent(nullptr, false);
        engine::Destroy(&row->gameObject());
    }
    spawnedLeaderboardPlayers.clear();
    root->SetActive(true);
    for (PlayerController* golfer : roundManager->remainingPlayers) {
        engine::GameObject& object = leaderboardPlayerTemplate.Instantiate(root->transform());
        auto* row = object.GetComponent<LeaderboardPlayerUI>();
        if (!row) throw std::logic_error("InGameLeaderboard: the row template has no LeaderboardPlayerUI");
        row->playerController = golfer;
        spawnedLeaderboardPlayers.push_back(row);
        row->SetName(golfer->DisplayName());
        row->SetColor(golfer->isMain, golfer->playerColor);
        row->UpdateScore(golfer->points);
    }
    elimMarker->transform().SetSiblingIndex(MarkerSiblingIndex(roundManager->roundNumber));
    Layout();
}

void InGameLeaderboard::UpdateLeaderboard() {
    // The round's own ranking rule, so the rows show who the cut would keep, ties included.
    std::stable_sort(spawnedLeaderboardPlayers.begin(), spawnedLeaderboardPlayers.end(),
                     [this](const LeaderboardPlayerUI* a, const LeaderboardPlayerUI* b) {
                         // Rows with equal standings keep their previous order, because the sort
                         // is stable, and so do not swap from frame to frame.
                         return RanksAbove(roundManager->StandingOf(a->playerController),
                                           roundManager->StandingOf(b->playerController));
                     });
    // Parks the marker first so that the rows can take 1, 2, 3 and so on. With eight rows in round
    // 0, moving it to 7 afterwards shifts the first seven rows to 0 to 6 and leaves the last at 8.
    elimMarker->transform().SetSiblingIndex(0);
    for (size_t i = 0; i < spawnedLeaderboardPlayers.size(); ++i) {
        LeaderboardPlayerUI* row = spawnedLeaderboardPlayers[i];
        row->UpdateScore(row->playerController->points);
        row->transform().SetSiblingIndex(static_cast<int>(i) + 1);
    }
    elimMarker->transform().SetSiblingIndex(MarkerSiblingIndex(roundManager->roundNumber));
    Layout();
}

// Walks the children from the top, y being the height used so far. With the default heights, a
// marker below seven rows sits at -308 and the next row at -318. Children without a RectTransform
// take no space.
void InGameLeaderboard::Layout() {
    float y = 0;
    for (engine::Transform* child : root->transform().children()) {
        auto* rect = child->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const float h = &child->gameObject() == elimMarker ? markerHeight : rowHeight;
        // The anchors span root's top edge, so a sizeDelta x of 0 means full width and its y is
        // the plain height.
        rect->anchorMin = engine::Vec2(0, 1);
        rect->anchorMax = engine::Vec2(1, 1);
        rect->pivot = engine::Vec2(0.5f, 1);
        rect->anchoredPosition = engine::Vec2(0, -y);
        rect->sizeDelta = engine::Vec2(0, h);
        y += h;
    }
}

// The isBig test keeps repeated calls from restarting the slide. A slide still running the other
// way is killed first, so that two tweens do not move the panel at once.
void InGameLeaderboard::MakeSmall() {
    if (!isBig) return;
    engine::Tweens::Kill(container);
    engine::Tweens::AnchorMoveX(*container, -155.0f, 0.5f);
    isBig = false;
}

void InGameLeaderboard::MakeBig() {
    if (isBig) return;
    engine::Tweens::Kill(container);
    engine::Tweens::AnchorMoveX(*container, 0.0f, 0.5f);
    isBig = true;
}

}  // namespace swingshot

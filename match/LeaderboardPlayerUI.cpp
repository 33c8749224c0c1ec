/*
 * Writes a golfer's name, colours and score into the row's UI parts, skipping those that are
 * unset.
 */
#include "match/LeaderboardPlayerUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace swingshot {

void LeaderboardPlayerUI::SetName(const std::string& uName) {
    if (playerNameText) playerNameText->SetText(uName);
}

void LeaderboardPlayerUI::SetColor(bool isMain, const engine::Color& c) {
    // Passing false leaves the background as it is; it does not restore an earlier colour.
    if (isMain && backgroundImg) backgroundImg->color = mainPlayerBkgroundColor;
    if (playerNameText) playerNameText->color = c;
}

void LeaderboardPlayerUI::UpdateScore(int pts) {
    if (playerScoreText) playerScoreText->SetText(std::to_string(pts));
}

}  // namespace swingshot

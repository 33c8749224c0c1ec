/*
 * Turns the player profile's counters into text and writes it to the debug popup's labels. Show
 * activates the popup and calls Refresh, which formats everything through LinesFor before writing
 * any label. The text is a snapshot, so later profile changes appear only after another Refresh.
 */
#include "match/StatsDebugMenu.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

namespace {
std::string Decimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}
// Expects a fraction and rounds to a whole percent: 0.666 becomes 67%.
std::string Percent(double fraction) { return std::to_string(static_cast<long>(std::lround(fraction * 100))) + "%"; }
void Write(engine::TextLabel* label, const std::string& text) {
    // Labels are optional; an unset one is skipped.
    if (label) label->SetText(text);
}
}  // namespace

void StatsDebugMenu::Start() {
    if (PlayerProfile::Instance) engine::Log::Info("totalPoints: " + std::to_string(PlayerProfile::Instance->totalPoints()));
}

StatsDebugMenu::Lines StatsDebugMenu::LinesFor(const PlayerProfile& p) {
    Lines l;
    l.games = std::to_string(p.gamesPlayed());
    l.wins = std::to_string(p.wins());
    l.winRate = Percent(p.CalcOverallWinPercent());
    l.trailingWinRate = Percent(p.winRate());
    l.baseDifficulty = Decimal(p.baseDifficulty());
    // Guards both per-game averages against division by zero; a profile without games shows a dash
    // instead.
    const bool played = p.gamesPlayed() > 0;
    // The cast avoids integer division, so 5 points over 2 games is 2.5 and rounds to 3 instead of
    // being cut to 2.
    l.pointsPerGame = played ? std::to_string(static_cast<long>(std::lround(static_cast<double>(p.totalPoints()) /
                                                                            p.gamesPlayed())))
                             : "-";
    l.boostersUsed = std::to_string(p.boostersUsed());
    l.playerRefreshes = std::to_string(p.playerRefreshes());
    l.levelsPerGame = played ? Decimal(static_cast<double>(p.levelsSpawned()) / p.gamesPlayed()) : "-";
    return l;
}

void StatsDebugMenu::Show() {
    // Showing needs a popup and throws without one, whereas Hide quietly does nothing.
    if (!popup) throw std::logic_error("StatsDebugMenu: popup must be set");
    popup->SetActive(true);
    Refresh();
}

void StatsDebugMenu::Hide() {
    if (popup) popup->SetActive(false);
}

void StatsDebugMenu::Refresh() {
    if (!PlayerProfile::Instance) throw std::logic_error("StatsDebugMenu: no player profile to show");
    const Lines l = LinesFor(*PlayerProfile::Instance);
    Write(gamesText, l.games);
    Write(winsText, l.wins);
    Write(winRate, l.winRate);
    Write(trailingWinRate, l.trailingWinRate);
    Write(baseDifficulty, l.baseDifficulty);
    Write(pointsPerGame, l.pointsPerGame);
    Write(boostersUsed, l.boostersUsed);
    Write(playerRefreshes, l.playerRefreshes);
    Write(levelsPerGame, l.levelsPerGame);
}

}  // namespace swingshot

/*
 * Builds the four connection notices of a match and wires them to one monitor and one UI manager.
 * The monitor carries the rejoin settings, the UI manager gets pointers to the monitor, popups and
 * countdown labels, and the buttons call back into the UI manager. Nothing is shown or counted
 * down here; the caller gets the monitor to subscribe to.
 */
#include "online/MatchConnectionScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "online/GameConnectionManager.h"
#include "online/GameConnectionUIManager.h"
#include "online/OnlineContent.h"
#include "online/OnlineNotice.h"

namespace swingshot {

namespace {
using engine::Vec2;
using ui::Place;

// The label starts empty. The UI manager gets a pointer to it and is the one meant to write the
// remaining time.
engine::TextLabel& BuildCountdown(const OnlineNotice& notice) {
    return ui::Text(ui::Rect(notice.face, "Countdown", Place::At(Vec2(0.5f, 0), Vec2(0, 150), Vec2(160, 70))), "", 60,
                    ui::Palette::kSun);
}

void AddButton(const OnlineNotice& notice, const char* name, float x, const char* caption, ui::ButtonColors colors,
               std::function<void()> onClick) {
    ui::ChunkyButton(notice.face, name, Vec2(0.5f, 0), Vec2(x, 64), Vec2(190, 84), caption, colors)
        .onClick.Subscribe(std::move(onClick));
}
}  // namespace

GameConnectionManager& BuildMatchConnectionScreen(engine::Scene& scene) {
    const OnlineContent& content = OnlineContent::Default();
    // The rejoin budget goes in through the constructor, so it is there from the moment the
    // component exists; the reconnect switch is set only after that.
    GameConnectionManager& monitor =
        scene.CreateObject("GameConnectionManager").AddComponent<GameConnectionManager>(content.rejoinBudget);
    monitor.shouldTryToReconnect = content.shouldTryToReconnect;

    // Above the HUD and its start menu: a notice is the one thing to answer.
    engine::Transform& top = ui::Canvas(scene, "ConnectionNotices", 50).transform();
    // The UI manager sits on the canvas that carries the notices. The button callbacks below hold
    // a reference to it, so it must live as long as the buttons do.
    GameConnectionUIManager& screen = top.gameObject().AddComponent<GameConnectionUIManager>();
    screen.gameConnectionManager = &monitor;

    const OnlineNotice lost = BuildOnlineNotice(top, "DisconnectPopup", "CONNECTION LOST", "Reconnecting…",
                                                ui::kRedButton, 420);
    screen.disconnectPopup = &lost.root;
    screen.localRejoinTimerText = &BuildCountdown(lost);
    // While a rejoin is still possible there is no result to go to, so this notice offers only the
    // menu.
    AddButton(lost, "MenuButton", 0, "MENU", ui::kBlueButton, [&screen] { screen.GoToMainMenu(); });

    const OnlineNotice failed = BuildOnlineNotice(top, "ReconnectFailedPopup", "DISCONNECTED",
                                                  "You could not get back\ninto the match.", ui::kRedButton);
    screen.reconnectFailedPopup = &failed.root;
    // Offsets of -100 and 100 put the two buttons 200 apart; at a width of 190 each, that leaves a
    // gap of 10.
    AddButton(failed, "ResultButton", -100, "RESULT", ui::kGreenButton, [&screen] { screen.GoToGameOver(); });
    AddButton(failed, "MenuButton", 100, "MENU", ui::kBlueButton, [&screen] { screen.GoToMainMenu(); });

    const OnlineNotice gone = BuildOnlineNotice(top, "OpponentDisconnectPopup", "OPPONENT LEFT",
                                                "Waiting for them\nto come back…", ui::kGoldButton, 420);
    screen.opponentDisconnectPopup = &gone.root;
    // The opponent's countdown has its own label, apart from the local player's, so one timer
    // never overwrites the other.
    screen.opponentRejoinTimerText = &BuildCountdown(gone);
    AddButton(gone, "MenuButton", 0, "MENU", ui::kBlueButton, [&screen] { screen.GoToMainMenu(); });

    const OnlineNotice away = BuildOnlineNotice(top, "OpponentReconnectFailedPopup", "OPPONENT GONE",
                                                "Your opponent did not\ncome back.", ui::kGoldButton);
    screen.opponentReconnectFailedPopup = &away.root;
    AddButton(away, "ResultButton", -100, "RESULT", ui::kGreenButton, [&screen] { screen.GoToGameOver(); });
    AddButton(away, "MenuButton", 100, "MENU", ui::kBlueButton, [&screen] { screen.GoToMainMenu(); });
    return monitor;
}

}  // namespace swingshot

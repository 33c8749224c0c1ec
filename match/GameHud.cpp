/*
 * Builds the in-match HUD in code: the canvas, its panels, texts and buttons, and the components
 * that drive them. BuildGameHud puts a GameUI on the canvas and passes the canvas transform to one
 * builder per part; a builder creates its objects and stores pointers to them in GameUI, the
 * session or a component of its own, which is how the rest of the match reaches them. The builders
 * only lay out and wire: texts that change start empty or with a first value, and the end panels,
 * the stats popup and the countdown labels start hidden.
 */
#include "match/GameHud.h"

#include <algorithm>

#include "course/WindArrow.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "kit/Pulse.h"
#include "kit/ui/Counter.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "match/ControlsHelper.h"
#include "match/Countdown.h"
#include "match/GameManager.h"
#include "match/GameUI.h"
#include "match/InGameLeaderboard.h"
#include "match/LeaderboardPlayerUI.h"
#include "match/NoticeLabel.h"
#include "match/RoundManager.h"
#include "match/ShotsUI.h"
#include "match/StatsDebugMenu.h"

namespace swingshot {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextLabel;
using engine::Transform;
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;

// A recipe for one leaderboard row; the function inside runs when a row is made and hands back the
// row with its texts already wired. The name starts empty and the score at 0.
engine::ObjectTemplate RowTemplate() {
    return engine::ObjectTemplate("LeaderboardPlayer", [](engine::Scene& s) -> GameObject& {
        GameObject& row = s.CreateObject("LeaderboardPlayer");
        // The row comes straight from the scene, not from ui::Rect, so it gets its UI layer and
        // RectTransform here.
        row.layer = engine::Layers::kUI;
        row.AddComponent<engine::RectTransform>();
        LeaderboardPlayerUI& ui = row.AddComponent<LeaderboardPlayerUI>();
        // The background is 5 units shorter than the row, which leaves a gap between rows set edge
        // to edge. The texts are its children and move with it.
        GameObject& bg =
            ui::Rect(row.transform(), "Background", Place::Span(Vec2(0), Vec2(1), Vec2(0), Vec2(0, -5)));
        ui.backgroundImg = &ui::Panel(bg, Color::FromBytes(0x14, 0x2a, 0x5c, 150), 14);
        ui.mainPlayerBkgroundColor = Color::FromBytes(0xff, 0x9f, 0x1a, 240);
        GameObject& name = ui::Rect(bg.transform(), "Name",
                                    Place::Span(Vec2(0), Vec2(1), Vec2(14, 0), Vec2(-80, 0), Vec2(0, 0.5f)));
        ui.playerNameText = &ui::Text(name, "", 20, kWhite);
        ui.playerNameText->align = engine::TextAlign::Left;
        GameObject& score =
            ui::Rect(bg.transform(), "Score",
                     Place::Span(Vec2(1, 0), Vec2(1, 1), Vec2(-12, 0), Vec2(60, 0), Vec2(1, 0.5f)));
        ui.playerScoreText = &ui::Text(score, "0", 22, kWhite);
        ui.playerScoreText->align = engine::TextAlign::Right;
        return row;
    });
}

/// The bar along the top: remaining line, round line, wins and the wind pill.
void BuildTopBar(Transform& top, GameUI& ui) {
    // Hung from the top edge by its pivot: 14 units down, 28 narrower than the canvas and so 14 in
    // from each side, 92 tall.
    GameObject& bar = ui::Rect(
        top, "TopBar", Place::Span(Vec2(0, 1), Vec2(1, 1), Vec2(0, -14), Vec2(-28, 92), Vec2(0.5f, 1)));
    ui::Panel(bar, kSky, 30);
    GameObject& barShine = ui::Rect(bar.transform(), "Shine",
                                    Place::Span(Vec2(0, 0.5f), Vec2(1, 1), Vec2(0, -5), Vec2(-20, -6)));
    ui::Panel(barShine, Color(1, 1, 1, 0.18f), 22);
    // The text area is raised by 14 units, because the round line takes the bottom middle of the
    // bar.
    GameObject& remaining = ui::Rect(bar.transform(), "RemainingText",
                                     Place::Span(Vec2(0), Vec2(1), Vec2(0, 14), Vec2(-150, -30)));
    ui.remainingText = &ui::Text(remaining, "", 34, kWhite);
    GameObject& roundLine = ui::Rect(bar.transform(), "RoundText",
                                     Place::At(Vec2(0.5f, 0), Vec2(0, 6), Vec2(150, 34), Vec2(0.5f, 0)));
    ui::Panel(roundLine, kNavy, 17);
    // Image and text share the object whose activation shows and hides the round line.
    ui.roundText = &ui::Text(roundLine, "", 22, kSun);
    ui.roundText->outlineWidth = 2;

    ui::Counter& crowns = ui::Counter::Build(
        bar.transform(), "Crowns", Place::At(Vec2(1, 0.5f), Vec2(-12, 0), Vec2(96, 56), Vec2(1, 0.5f)),
        ui::CounterLook::Trophies());
    ui.crownsCount = &crowns.label();

    GameObject& wind =
        ui::Rect(bar.transform(), "Wind", Place::At(Vec2(0, 0.5f), Vec2(12, 0), Vec2(96, 56), Vec2(0, 0.5f)));
    ui::Panel(wind, kNavy, 28);
    GameObject& windCaption = ui::Rect(wind.transform(), "Caption", Place::Span(Vec2(0, 0.5f), Vec2(1, 1), Vec2(0, -2), Vec2(0, 0)));
    ui::Text(windCaption, "WIND", 16, kWhite).outlineWidth = 0;
    GameObject& windValue = ui::Rect(wind.transform(), "Value", Place::Span(Vec2(0, 0), Vec2(1, 0.5f), Vec2(0, 4), Vec2(0, 0)));
    // The number of the match's wind; the HUD is flat, so it shows no turning arrow.
    WindArrow& windArrow = wind.AddComponent<WindArrow>();
    // Starts with the text for zero wind, so the pill isn't blank before the first update.
    windArrow.windText = &ui::Text(windValue, WindArrow::WindText(0), 18, kSun);
    windArrow.windText->outlineWidth = 0;
    // Asks for the current session on each call instead of keeping a reference, so a missing
    // session reads as no wind.
    windArrow.windSource = [] { return GameManager::Instance ? GameManager::Instance->windForce : engine::Vec3(0); };
    ui.windContainer = &wind;
}

/// A column of rows at the left with the red cut line, sliding out of the way while the player aims.
void BuildLeaderboard(Transform& top, GameManager& session, RoundManager& round) {
    // The top edge is 122 down: the bar's margin of 14, its height of 92 and a gap of 16. Eight
    // rows of 36 take 288 of the 400 units.
    GameObject& boardPanel =
        ui::Rect(top, "Leaderboard", Place::At(Vec2(0, 1), Vec2(0, -122), Vec2(200, 400), Vec2(0, 1)));
    GameObject& boardRoot =
        ui::Rect(boardPanel.transform(), "Rows", Place::Span(Vec2(0), Vec2(1), Vec2(10, 0), Vec2(-10, 0)));
    // A child of the rows' root, so it can be placed in the same coordinates as the rows. The
    // visible line is its child, and moving the marker moves both.
    GameObject& marker = ui::Rect(boardRoot.transform(), "ElimMarker",
                                  Place::Span(Vec2(0, 1), Vec2(1, 1), Vec2(0), Vec2(0, 10)));
    GameObject& markerLine = ui::Rect(marker.transform(), "Line",
                                      Place::Span(Vec2(0, 0.5f), Vec2(1, 0.5f), Vec2(0, 2), Vec2(0, 5)));
    ui::Panel(markerLine, kCoral, 2.5f);
    InGameLeaderboard& board = boardPanel.AddComponent<InGameLeaderboard>();
    board.mainPlayer = session.mainPlayer;
    board.roundManager = &round;
    // No rows exist yet: the board gets the recipe, and below it the root to put them under.
    board.leaderboardPlayerTemplate = RowTemplate();
    board.root = &boardRoot;
    board.elimMarker = &marker;
    // The container is the panel around the rows, so sliding it takes rows and cut line along.
    board.container = boardPanel.GetComponent<engine::RectTransform>();
    // Compact rows: eight of them leave the golfer on the left of the screen in view.
    board.rowHeight = 36;
}

/// "Waiting for the last balls", mid-screen.
void BuildWaitingNote(Transform& top, GameUI& ui) {
    // Panel and label share one object, so switching that object shows or hides both.
    GameObject& waiting = ui::Rect(top, "WaitingText", Place::At(Vec2(0.5f), Vec2(0, 120), Vec2(440, 60)));
    ui::Panel(waiting, kNavyGlass, 30);
    ui.waitingText = &waiting.AddComponent<TextLabel>();
    ui.waitingText->text = "Waiting for the last balls...";
    ui.waitingText->fontSize = 26;
    ui.waitingText->color = kWhite;
}

/// Notices (progress that cannot be saved ...): a small line above the bottom edge, shown only
/// while there is one.
void BuildNoticeLine(Transform& top) {
    GameObject& notice = ui::Rect(top, "Notice", Place::Span(Vec2(0, 0), Vec2(1, 0), Vec2(0, 76), Vec2(-40, 72), Vec2(0.5f, 0)));
    ui::Panel(notice, kNavyGlass, 14);
    TextLabel& text = ui::Text(notice, "", 15, kSun);
    text.outlineWidth = 1;
    notice.AddComponent<NoticeLabel>().label = &text;
}

/// Hold-and-pull hint: a fingertip that throbs over a caption.
void BuildControlsHint(Transform& top, GameManager& session) {
    GameObject& hint =
        ui::Rect(top, "ControlsHelper", Place::At(Vec2(0.5f, 0), Vec2(0, 250), Vec2(360, 200)));
    // The helper scales this object, so the core below it throbs along, while the caption hangs on
    // the hint and keeps its size.
    GameObject& hand =
        ui::Rect(hint.transform(), "Hand", Place::At(Vec2(0.5f, 1), Vec2(0, -60), Vec2(92, 92)));
    ui::Panel(hand, Color(1, 1, 1, 0.9f), 46);
    // An inset of 22 leaves 48 of the 92 units, and the radius of 24 makes that a disc inside the
    // white one.
    GameObject& handCore = ui::Fill(hand.transform(), "Core", 22);
    ui::Panel(handCore, kSky, 24);
    GameObject& hintCaption =
        ui::Rect(hint.transform(), "Caption",
                 Place::Span(Vec2(0, 0), Vec2(1, 0), Vec2(0, 20), Vec2(0, 50), Vec2(0.5f, 0)));
    ui::Text(hintCaption, "HOLD, PULL DOWN, FLICK UP", 24, kWhite);
    ControlsHelper& helper = hint.AddComponent<ControlsHelper>();
    // Has to be set before the helper wakes, as its Awake throws without a hand.
    helper.hand = &hand;
    session.controlsHelper = &helper;
}

/// Shots left: one ball per shot, bottom left.
void BuildShots(Transform& top, GameManager& session) {
    GameObject& shots =
        ui::Rect(top, "Shots", Place::At(Vec2(0, 0), Vec2(20, 20), Vec2(150, 44), Vec2(0, 0)));
    ShotsUI& shotsUi = shots.AddComponent<ShotsUI>();
    for (int i = 0; i < 3; ++i) {
        // The balls stand at 22, 70 and 118, with 8 units between them, and are listed from left
        // to right.
        GameObject& ball =
            ui::Rect(shots.transform(), "Shot",
                     Place::At(Vec2(0, 0.5f), Vec2(22 + 48.0f * static_cast<float>(i), 0), Vec2(40, 40)));
        ui::Panel(ball, kWhite, 20);
        shotsUi.shots.push_back(&ball);
    }
    session.shotsUI = &shotsUi;
}

/// The start menu: the game's title card and Play, which breathes while it waits to be pressed.
GameObject& BuildStartMenu(Transform& top, GameUI& ui) {
    // The parts of the start menu hang under this object, so one switch hides title and buttons
    // together; BuildStatsPopup adds its own button here too.
    GameObject& menu = ui::Fill(top, "Menu");
    ui.menuContainer = &menu;
    GameObject& title = ui::Rect(menu.transform(), "Title",
                                 Place::At(Vec2(0.5f, 1), Vec2(0, -170), Vec2(460, 150), Vec2(0.5f, 1)));
    ui::Panel(title, kNavyGlass, 40);
    GameObject& titleText =
        ui::Rect(title.transform(), "Text", Place::Span(Vec2(0, 0.35f), Vec2(1, 1), Vec2(0), Vec2(0)));
    ui::Text(titleText, "SWINGSHOT", 66, kSun);
    GameObject& subtitle =
        ui::Rect(title.transform(), "Subtitle", Place::Span(Vec2(0, 0), Vec2(1, 0.4f), Vec2(0, 8), Vec2(0)));
    ui::Text(subtitle, "mini-golf · last golfer standing wins", 22, kWhite).outlineWidth = 0;
    ui.playButton = &ui::ChunkyButton(menu.transform(), "PlayButton", Vec2(0.5f, 0), Vec2(0, 190),
                                      Vec2(300, 110), "PLAY", ui::kGreenButton);
    Pulse& breathe = ui.playButton->gameObject().AddComponent<Pulse>();
    // Begins and ends at 1, so one pulse runs into the next without a jump.
    breathe.pulseCurve = engine::AnimationCurve({{0, 1}, {0.5f, 1.06f}, {1, 1}});
    breathe.frames = 70;
    breathe.startPulsingOnEnable = true;
    return menu;
}

/// The statistics popup for testing, opened from a small button of the start menu. Its card is
/// opaque to the pointer, so nothing below it is pressed.
void BuildStatsPopup(Transform& top, GameObject& menu) {
    // Sits on the menu, not on the popup, which is inactive at first. Both click handlers below
    // keep a reference to it, so the menu must live as long as the two buttons.
    StatsDebugMenu& stats = menu.AddComponent<StatsDebugMenu>();
    engine::Button& statsButton = ui::ChunkyButton(menu.transform(), "StatsButton", Vec2(1, 0), Vec2(-52, 52),
                                                   Vec2(64, 64), "i", ui::kBlueButton);
    // Hangs under the canvas rather than the menu, so hiding the menu doesn't hide an open popup.
    GameObject& popup = ui::Rect(top, "StatsPopup", Place::At(Vec2(0.5f), Vec2(0, 10), Vec2(480, 620)));
    ui::Panel(popup, kNavy, 36, ui::Hits::Block);
    GameObject& heading =
        ui::Rect(popup.transform(), "Heading",
                 Place::Span(Vec2(0, 1), Vec2(1, 1), Vec2(0, -18), Vec2(0, 50), Vec2(0.5f, 1)));
    ui::Text(heading, "STATS", 38, kSun);
    // Each entry pairs a caption with the address of the stats field that gets the value's label;
    // a new line needs just an entry here and room on the card.
    const std::pair<const char*, TextLabel**> lines[] = {{"Games", &stats.gamesText},
                                                         {"Wins", &stats.winsText},
                                                         {"Win rate", &stats.winRate},
                                                         {"Recent win rate", &stats.trailingWinRate},
                                                         {"Base difficulty", &stats.baseDifficulty},
                                                         {"Points per game", &stats.pointsPerGame},
                                                         {"Boosters used", &stats.boostersUsed},
                                                         {"Refreshes", &stats.playerRefreshes},
                                                         {"Levels per game", &stats.levelsPerGame}};
    // Lines are 40 tall and step down by 44: the first starts 84 below the top, the ninth at 436,
    // ending at 476 of the card's 620, above the close button.
    float y = -84;
    for (const auto& [caption, field] : lines) {
        GameObject& line =
            ui::Rect(popup.transform(), caption,
                     Place::Span(Vec2(0, 1), Vec2(1, 1), Vec2(0, y), Vec2(-48, 40), Vec2(0.5f, 1)));
        GameObject& name =
            ui::Rect(line.transform(), "Caption", Place::Span(Vec2(0), Vec2(0.65f, 1), Vec2(0), Vec2(0)));
        ui::Text(name, caption, 22, kWhite).align = engine::TextAlign::Left;
        GameObject& value =
            ui::Rect(line.transform(), "Value", Place::Span(Vec2(0.65f, 0), Vec2(1, 1), Vec2(0), Vec2(0)));
        *field = &ui::Text(value, "", 24, kSun);
        (*field)->align = engine::TextAlign::Right;
        y -= 44;
    }
    engine::Button& close = ui::ChunkyButton(popup.transform(), "CloseButton", Vec2(0.5f, 0), Vec2(0, 50),
                                             Vec2(200, 70), "CLOSE", ui::kRedButton);
    stats.popup = &popup;
    popup.SetActive(false);
    statsButton.onClick.Subscribe([&stats] { stats.Show(); });
    close.onClick.Subscribe([&stats] { stats.Hide(); });
}

/// A card in the middle of the screen with a heading; returns its face, where the rest goes.
GameObject& EndCard(Transform& top, const char* name, const std::string& heading, ui::ButtonColors colors) {
    return ui::Card(top, name, Place::At(Vec2(0.5f), Vec2(0, 60), Vec2(420, 330)), heading, colors);
}

/// The won panel and the eliminated panel with the place and the golfer being watched.
void BuildEndPanels(Transform& top, GameUI& ui) {
    GameObject& wonFace = EndCard(top, "WonPanel", "YOU WON!", ui::kGoldButton);
    GameObject& wonPlace =
        ui::Rect(wonFace.transform(), "Place", Place::At(Vec2(0.5f), Vec2(0, -20), Vec2(300, 120)));
    ui::Text(wonPlace, "1st", 110, kWhite, kSunDark);
    GameObject& wonNote =
        ui::Rect(wonFace.transform(), "Note",
                 Place::Span(Vec2(0, 0), Vec2(1, 0), Vec2(0, 26), Vec2(0, 40), Vec2(0.5f, 0)));
    ui::Text(wonNote, "Last golfer standing", 26, kNavy, kSun).outlineWidth = 0;
    // Card returns the face; its parent is the lip and with it the whole card. Switching the face
    // alone would leave the dark lip on screen.
    ui.wonContainer = &wonFace.transform().parent()->gameObject();

    GameObject& outFace = EndCard(top, "EliminatedPanel", "ELIMINATED", ui::kRedButton);
    GameObject& place =
        ui::Rect(outFace.transform(), "Place", Place::At(Vec2(0.5f), Vec2(0, -10), Vec2(300, 120)));
    // The won card has a fixed 1st, but this place depends on the match, so GameUI gets the label
    // to fill in.
    ui.placeText = &ui::Text(place, "", 110, kWhite, kCoralDark);
    GameObject& spectating =
        ui::Rect(outFace.transform(), "Spectating",
                 Place::Span(Vec2(0, 0), Vec2(1, 0), Vec2(0, 22), Vec2(-40, 44), Vec2(0.5f, 0)));
    ui::Panel(spectating, Color(0, 0, 0, 0.18f), 22);
    GameObject& spectatingCaption =
        ui::Rect(spectating.transform(), "Caption", Place::Span(Vec2(0), Vec2(0.42f, 1), Vec2(0), Vec2(0)));
    ui::Text(spectatingCaption, "WATCHING", 20, kWhite).outlineWidth = 0;
    GameObject& spectatingName =
        ui::Rect(spectating.transform(), "Name", Place::Span(Vec2(0.42f, 0), Vec2(1, 1), Vec2(0), Vec2(0)));
    ui.spectatingText = &ui::Text(spectatingName, "", 22, kSun, kCoralDark);
    ui.spectatingText->align = engine::TextAlign::Left;
    ui.eliminatedContainer = &outFace.transform().parent()->gameObject();
    ui.wonContainer->SetActive(false);
    ui.eliminatedContainer->SetActive(false);
}

/// Moves one countdown's label onto the HUD and gives it its look and a pulse on every tick.
void PlaceCountdown(Transform& top, Countdown& c, Vec2 anchor, Vec2 pos, float fontSize, Color color) {
    if (!c.countdownText) return;
    GameObject& o = c.countdownText->gameObject();
    o.transform().SetParent(&top, false);
    o.layer = engine::Layers::kUI;
    // The label may come from outside the canvas, so a RectTransform is added only if it has none;
    // the Pulse below is handled the same way.
    auto* existing = o.GetComponent<engine::RectTransform>();
    engine::RectTransform& r = existing ? *existing : o.AddComponent<engine::RectTransform>();
    r.SetAnchor(anchor);
    r.anchoredPosition = pos;
    r.sizeDelta = Vec2(300, fontSize * 1.3f);
    TextLabel& t = *c.countdownText;
    t.fontSize = fontSize;
    t.color = color;
    t.outlineColor = kNavy;
    // A tenth of the size, capped at 7: 52 gives 5.2, while 190 would give 19 and gets 7.
    t.outlineWidth = std::min(fontSize * 0.1f, 7.0f);
    // Stays invisible until StartCountdown calls ShowText.
    t.SetAlpha(0);
    // Countdown looks for a Pulse on the label's own object and skips the pulse without one.
    Pulse& pulse = o.GetComponent<Pulse>() ? *o.GetComponent<Pulse>() : o.AddComponent<Pulse>();
    // A number pops in at 1.35 times its size, dips to 0.95 and settles at 1, the size it keeps
    // until the next tick.
    pulse.pulseCurve = engine::AnimationCurve({{0, 1.35f}, {0.35f, 0.95f}, {1, 1}});
    pulse.frames = 18;
}

/// The round timer under the top bar; its last seconds big in the middle of the screen.
void PlaceCountdowns(Transform& top, RoundManager& round, GameUI& ui) {
    Countdown* main = round.countdown;
    if (!main) return;
    PlaceCountdown(top, *main, Vec2(0.5f, 1), Vec2(0, -140), 52, kWhite);
    // The hand-over is optional; without it the main timer counts to the end itself and GameUI's
    // final text stays as it was.
    if (main->finalCountdown) {
        PlaceCountdown(top, *main->finalCountdown, Vec2(0.5f), Vec2(50, 20), 190, kSun);
        ui.finalCountdownText = main->finalCountdown->countdownText;
    }
}

}  // namespace

// Call it when the session's mainPlayer and the round's countdown are set: the builders read both
// just once, and a countdown missing here isn't placed on the HUD at all.
void BuildGameHud(engine::Scene& s, GameManager& session, RoundManager& round) {
    GameObject& canvasObject = ui::Canvas(s, "HUD");
    Transform& top = canvasObject.transform();
    GameUI& ui = canvasObject.AddComponent<GameUI>();
    session.gameUI = &ui;

    BuildTopBar(top, ui);
    BuildLeaderboard(top, session, round);
    BuildWaitingNote(top, ui);
    BuildNoticeLine(top);
    BuildControlsHint(top, session);
    BuildShots(top, session);
    ui.takeShotButton = &ui::ChunkyButton(top, "TakeShotButton", Vec2(0.5f, 0), Vec2(0, 150), Vec2(240, 84),
                                          "SHOOT", ui::kRedButton);
    GameObject& menu = BuildStartMenu(top, ui);
    // Needs the menu built just before, as the stats component and its button go onto it.
    BuildStatsPopup(top, menu);
    BuildEndPanels(top, ui);
    PlaceCountdowns(top, round, ui);
    // Shares the bottom middle with the SHOOT button and overlaps it, so the two can't usefully be
    // up at the same time.
    ui.continueButton = &ui::ChunkyButton(top, "ContinueButton", Vec2(0.5f, 0), Vec2(0, 170), Vec2(300, 104),
                                          "CONTINUE", ui::kGreenButton);
}

}  // namespace swingshot

#include "match/GameHud.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "kit/ButtonUI.h"
#include "kit/CanvasFit.h"
#include "kit/Pulse.h"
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
using engine::Image;
using engine::RectTransform;
using engine::TextLabel;
using engine::Transform;
using engine::Vec2;

// The palette of the HUD: bright, saturated, with dark navy outlines for readability over the course.
const Color kNavy = Color::FromBytes(0x14, 0x2a, 0x5c);
const Color kNavyGlass = Color::FromBytes(0x14, 0x2a, 0x5c, 190);
const Color kSky = Color::FromBytes(0x2f, 0x8c, 0xff);
const Color kSun = Color::FromBytes(0xff, 0xd2, 0x3f);
const Color kGrass = Color::FromBytes(0x4c, 0xd9, 0x64);
const Color kGrassDark = Color::FromBytes(0x1f, 0x7a, 0x2e);
const Color kCoral = Color::FromBytes(0xff, 0x4d, 0x5e);
const Color kCoralDark = Color::FromBytes(0x9c, 0x1c, 0x2c);
const Color kWhite = Color::White();

GameObject& UiRect(engine::Scene& s, const char* name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos,
                   Vec2 size, Vec2 pivot = Vec2(0.5f)) {
    GameObject& o = s.CreateObject(name, parent);
    o.layer = engine::Layers::kUI;
    RectTransform& r = o.AddComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    r.pivot = pivot;
    return o;
}

/// A child stretched over its parent, inset by `margin` on every side.
GameObject& Fill(engine::Scene& s, const char* name, Transform& parent, float margin = 0) {
    return UiRect(s, name, parent, Vec2(0), Vec2(1), Vec2(0), Vec2(-2 * margin));
}

TextLabel& Text(GameObject& o, const std::string& text, float size, Color color, Color outline = kNavy) {
    TextLabel& t = o.AddComponent<TextLabel>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.outlineColor = outline;
    t.outlineWidth = size * 0.1f;
    return t;
}

Image& Panel(GameObject& o, Color color, float radius) {
    Image& i = o.AddComponent<Image>();
    i.color = color;
    i.cornerRadius = radius;
    return i;
}

/// A chunky button: a dark lip under a bright face, with a caption.
engine::Button& ChunkyButton(engine::Scene& s, const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                             const std::string& caption, Color face, Color lip) {
    GameObject& b = UiRect(s, name, parent, anchor, anchor, pos, size);
    Panel(b, lip, size.y * 0.5f);
    engine::Button& button = b.AddComponent<engine::Button>();
    GameObject& top = UiRect(s, "Face", b.transform(), Vec2(0), Vec2(1), Vec2(0, 6), Vec2(0, -6));
    Panel(top, face, size.y * 0.5f - 3).raycastTarget = false;
    GameObject& shine = UiRect(s, "Shine", top.transform(), Vec2(0.08f, 0.55f), Vec2(0.92f, 0.9f), Vec2(0), Vec2(0));
    Panel(shine, Color(1, 1, 1, 0.28f), 14).raycastTarget = false;
    GameObject& label = Fill(s, "Caption", top.transform());
    TextLabel& text = Text(label, caption, size.y * 0.46f, kWhite, lip);
    GameObject& glareObject = UiRect(s, "Glare", top.transform(), Vec2(0.5f, 0), Vec2(0.5f, 1), Vec2(0), Vec2(26, -16));
    Image& glare = Panel(glareObject, Color(1, 1, 1, 0.35f), 8);
    glare.raycastTarget = false;
    ButtonUI& look = b.AddComponent<ButtonUI>();
    look.buttonFront = top.GetComponent<Image>();
    look.buttonText = &text;
    look.glare = &glare;
    look.glareEnabled = true;
    // A quick squash on press and a springy overshoot on release.
    look.pressCurve = engine::AnimationCurve({{0, 1, 0, -1.2f}, {1, 0.9f}});
    look.releaseCurve = engine::AnimationCurve({{0, 0.9f, 1.5f, 1.5f}, {0.5f, 1.06f}, {1, 1}});
    return button;
}

engine::ObjectTemplate RowTemplate() {
    return engine::ObjectTemplate("LeaderboardPlayer", [](engine::Scene& s) -> GameObject& {
        GameObject& row = s.CreateObject("LeaderboardPlayer");
        row.layer = engine::Layers::kUI;
        row.AddComponent<RectTransform>();
        LeaderboardPlayerUI& ui = row.AddComponent<LeaderboardPlayerUI>();
        GameObject& bg = UiRect(s, "Background", row.transform(), Vec2(0), Vec2(1), Vec2(0), Vec2(0, -5));
        ui.backgroundImg = &Panel(bg, Color::FromBytes(0x14, 0x2a, 0x5c, 150), 14);
        ui.backgroundImg->raycastTarget = false;
        ui.mainPlayerBkgroundColor = Color::FromBytes(0xff, 0x9f, 0x1a, 240);
        GameObject& name = UiRect(s, "Name", bg.transform(), Vec2(0), Vec2(1), Vec2(14, 0), Vec2(-80, 0), Vec2(0, 0.5f));
        ui.playerNameText = &Text(name, "", 20, kWhite);
        ui.playerNameText->align = engine::TextAlign::Left;
        GameObject& score = UiRect(s, "Score", bg.transform(), Vec2(1, 0), Vec2(1, 1), Vec2(-12, 0), Vec2(60, 0),
                                   Vec2(1, 0.5f));
        ui.playerScoreText = &Text(score, "0", 22, kWhite);
        ui.playerScoreText->align = engine::TextAlign::Right;
        return row;
    });
}

}  // namespace

void BuildGameHud(engine::Scene& s, GameManager& session, RoundManager& round) {
    GameObject& canvasObject = s.CreateObject("HUD");
    canvasObject.layer = engine::Layers::kUI;
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.referenceResolution = Vec2(540, 960);
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<CanvasFit>();
    Transform& top = canvasObject.transform();

    GameUI& ui = canvasObject.AddComponent<GameUI>();
    session.gameUI = &ui;

    // Top bar: remaining line, round line, wins.
    GameObject& bar = UiRect(s, "TopBar", top, Vec2(0, 1), Vec2(1, 1), Vec2(0, -14), Vec2(-28, 92), Vec2(0.5f, 1));
    Panel(bar, kSky, 30).raycastTarget = false;
    GameObject& barShine = UiRect(s, "Shine", bar.transform(), Vec2(0, 0.5f), Vec2(1, 1), Vec2(0, -5), Vec2(-20, -6));
    Panel(barShine, Color(1, 1, 1, 0.18f), 22).raycastTarget = false;
    GameObject& remaining = UiRect(s, "RemainingText", bar.transform(), Vec2(0), Vec2(1), Vec2(0, 14), Vec2(-150, -30));
    ui.remainingText = &Text(remaining, "", 34, kWhite);
    GameObject& roundLine = UiRect(s, "RoundText", bar.transform(), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 6),
                                   Vec2(150, 34), Vec2(0.5f, 0));
    Panel(roundLine, kNavy, 17).raycastTarget = false;
    // Image and text share the object whose activation shows and hides the round line.
    ui.roundText = &Text(roundLine, "", 22, kSun);
    ui.roundText->outlineWidth = 2;

    GameObject& crowns = UiRect(s, "Crowns", bar.transform(), Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-12, 0), Vec2(96, 56),
                                Vec2(1, 0.5f));
    Panel(crowns, kNavy, 28).raycastTarget = false;
    GameObject& crownIcon = UiRect(s, "Icon", crowns.transform(), Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(8, 0), Vec2(40, 40),
                                   Vec2(0, 0.5f));
    Panel(crownIcon, kSun, 20).raycastTarget = false;
    GameObject& crownMark = Fill(s, "Mark", crownIcon.transform());
    Text(crownMark, "★", 28, kNavy, kSun).outlineWidth = 0;
    GameObject& crownCount = UiRect(s, "Count", crowns.transform(), Vec2(0.45f, 0), Vec2(1, 1), Vec2(-4, 0), Vec2(0));
    ui.crownsCount = &Text(crownCount, "0", 28, kWhite);

    GameObject& wind = UiRect(s, "Wind", bar.transform(), Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(12, 0), Vec2(96, 56),
                              Vec2(0, 0.5f));
    Panel(wind, kNavy, 28).raycastTarget = false;
    GameObject& windCaption = Fill(s, "Caption", wind.transform());
    Text(windCaption, "WIND\n0", 18, kWhite).outlineWidth = 0;
    ui.windContainer = &wind;

    // Leaderboard: a column of rows at the left, sliding out of the way while the player aims.
    GameObject& boardPanel = UiRect(s, "Leaderboard", top, Vec2(0, 1), Vec2(0, 1), Vec2(0, -122), Vec2(200, 400),
                                    Vec2(0, 1));
    GameObject& boardRoot = UiRect(s, "Rows", boardPanel.transform(), Vec2(0), Vec2(1), Vec2(10, 0), Vec2(-10, 0));
    GameObject& marker = UiRect(s, "ElimMarker", boardRoot.transform(), Vec2(0, 1), Vec2(1, 1), Vec2(0), Vec2(0, 10));
    GameObject& markerLine = UiRect(s, "Line", marker.transform(), Vec2(0, 0.5f), Vec2(1, 0.5f), Vec2(0, 2), Vec2(0, 5));
    Panel(markerLine, kCoral, 2.5f).raycastTarget = false;
    InGameLeaderboard& board = boardPanel.AddComponent<InGameLeaderboard>();
    board.mainPlayer = session.mainPlayer;
    board.roundManager = &round;
    board.leaderboardPlayerTemplate = RowTemplate();
    board.root = &boardRoot;
    board.elimMarker = &marker;
    board.container = boardPanel.GetComponent<RectTransform>();
    // Compact rows: eight of them leave the golfer on the left of the screen in view.
    board.rowHeight = 36;

    // Waiting note, mid-screen.
    GameObject& waiting = UiRect(s, "WaitingText", top, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 120), Vec2(440, 60));
    Panel(waiting, kNavyGlass, 30).raycastTarget = false;
    ui.waitingText = &waiting.AddComponent<TextLabel>();
    ui.waitingText->text = "Waiting for the last balls...";
    ui.waitingText->fontSize = 26;
    ui.waitingText->color = kWhite;

    // Notices (progress that cannot be saved ...): a small line above the bottom edge.
    GameObject& notice = UiRect(s, "Notice", top, Vec2(0, 0), Vec2(1, 0), Vec2(0, 76), Vec2(-40, 72), Vec2(0.5f, 0));
    Panel(notice, kNavyGlass, 14).raycastTarget = false;
    TextLabel& noticeText = Text(notice, "", 15, kSun);
    noticeText.outlineWidth = 1;
    notice.AddComponent<NoticeLabel>().label = &noticeText;

    // Hold-and-pull hint: a fingertip that throbs over a caption.
    GameObject& hint = UiRect(s, "ControlsHelper", top, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 250), Vec2(360, 200));
    GameObject& hand = UiRect(s, "Hand", hint.transform(), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -60), Vec2(92, 92));
    Panel(hand, Color(1, 1, 1, 0.9f), 46).raycastTarget = false;
    GameObject& handCore = Fill(s, "Core", hand.transform(), 22);
    Panel(handCore, kSky, 24).raycastTarget = false;
    GameObject& hintCaption = UiRect(s, "Caption", hint.transform(), Vec2(0, 0), Vec2(1, 0), Vec2(0, 20), Vec2(0, 50),
                                     Vec2(0.5f, 0));
    Text(hintCaption, "HOLD, PULL DOWN, FLICK UP", 24, kWhite);
    ControlsHelper& helper = hint.AddComponent<ControlsHelper>();
    helper.hand = &hand;
    session.controlsHelper = &helper;

    // Shots left: one ball per shot, bottom left.
    GameObject& shots = UiRect(s, "Shots", top, Vec2(0, 0), Vec2(0, 0), Vec2(20, 20), Vec2(150, 44), Vec2(0, 0));
    ShotsUI& shotsUi = shots.AddComponent<ShotsUI>();
    for (int i = 0; i < 3; ++i) {
        GameObject& ball = UiRect(s, "Shot", shots.transform(), Vec2(0, 0.5f), Vec2(0, 0.5f),
                                  Vec2(22 + 48.0f * static_cast<float>(i), 0), Vec2(40, 40));
        Panel(ball, kWhite, 20).raycastTarget = false;
        shotsUi.shots.push_back(&ball);
    }
    session.shotsUI = &shotsUi;

    ui.takeShotButton = &ChunkyButton(s, "TakeShotButton", top, Vec2(0.5f, 0), Vec2(0, 150), Vec2(240, 84), "SHOOT",
                                      kCoral, kCoralDark);

    // Start menu: the game's title card and Play.
    GameObject& menu = Fill(s, "Menu", top);
    ui.menuContainer = &menu;
    GameObject& title = UiRect(s, "Title", menu.transform(), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -170), Vec2(460, 150),
                               Vec2(0.5f, 1));
    Panel(title, kNavyGlass, 40).raycastTarget = false;
    GameObject& titleText = UiRect(s, "Text", title.transform(), Vec2(0, 0.35f), Vec2(1, 1), Vec2(0), Vec2(0));
    Text(titleText, "SWINGSHOT", 66, kSun);
    GameObject& subtitle = UiRect(s, "Subtitle", title.transform(), Vec2(0, 0), Vec2(1, 0.4f), Vec2(0, 8), Vec2(0));
    Text(subtitle, "mini-golf · last golfer standing wins", 22, kWhite).outlineWidth = 0;
    ui.playButton = &ChunkyButton(s, "PlayButton", menu.transform(), Vec2(0.5f, 0), Vec2(0, 190), Vec2(300, 110), "PLAY",
                                  kGrass, kGrassDark);
    // Play breathes while it waits to be pressed.
    GameObject& playObject = ui.playButton->gameObject();
    Pulse& breathe = playObject.AddComponent<Pulse>();
    breathe.pulseCurve = engine::AnimationCurve({{0, 1}, {0.5f, 1.06f}, {1, 1}});
    breathe.frames = 70;
    breathe.startPulsingOnEnable = true;

    // The statistics popup for testing, opened from a small button of the start menu.
    StatsDebugMenu& stats = menu.AddComponent<StatsDebugMenu>();
    engine::Button& statsButton = ChunkyButton(s, "StatsButton", menu.transform(), Vec2(1, 0), Vec2(-52, 52), Vec2(64, 64),
                                               "i", kSky, kNavy);
    GameObject& popup = UiRect(s, "StatsPopup", top, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(480, 620));
    Panel(popup, kNavy, 36);  // opaque: it takes the pointer so nothing below is pressed
    GameObject& heading = UiRect(s, "Heading", popup.transform(), Vec2(0, 1), Vec2(1, 1), Vec2(0, -18), Vec2(0, 50),
                                 Vec2(0.5f, 1));
    Text(heading, "STATS", 38, kSun);
    const std::pair<const char*, TextLabel**> lines[] = {
        {"Games", &stats.gamesText},           {"Wins", &stats.winsText},
        {"Win rate", &stats.winRate},          {"Recent win rate", &stats.trailingWinRate},
        {"Base difficulty", &stats.baseDifficulty}, {"Points per game", &stats.pointsPerGame},
        {"Boosters used", &stats.boostersUsed}, {"Refreshes", &stats.playerRefreshes},
        {"Levels per game", &stats.levelsPerGame}};
    float y = -84;
    for (const auto& [caption, field] : lines) {
        GameObject& line = UiRect(s, caption, popup.transform(), Vec2(0, 1), Vec2(1, 1), Vec2(0, y), Vec2(-48, 40),
                                  Vec2(0.5f, 1));
        GameObject& name = UiRect(s, "Caption", line.transform(), Vec2(0), Vec2(0.65f, 1), Vec2(0), Vec2(0));
        Text(name, caption, 22, kWhite).align = engine::TextAlign::Left;
        GameObject& value = UiRect(s, "Value", line.transform(), Vec2(0.65f, 0), Vec2(1, 1), Vec2(0), Vec2(0));
        *field = &Text(value, "", 24, kSun);
        (*field)->align = engine::TextAlign::Right;
        y -= 44;
    }
    engine::Button& close = ChunkyButton(s, "CloseButton", popup.transform(), Vec2(0.5f, 0), Vec2(0, 50), Vec2(200, 70),
                                         "CLOSE", kCoral, kCoralDark);
    stats.popup = &popup;
    popup.SetActive(false);
    statsButton.onClick.Subscribe([&stats] { stats.Show(); });
    close.onClick.Subscribe([&stats] { stats.Hide(); });

    // End panels: a card in the middle of the screen.
    auto endCard = [&](const char* name, const std::string& heading, Color face, Color lip) -> GameObject& {
        GameObject& card = UiRect(s, name, top, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 60), Vec2(420, 330));
        Panel(card, lip, 44).raycastTarget = false;
        GameObject& faceObject = UiRect(s, "Face", card.transform(), Vec2(0), Vec2(1), Vec2(0, 8), Vec2(-12, -14));
        Panel(faceObject, face, 40).raycastTarget = false;
        GameObject& headingObject = UiRect(s, "Heading", faceObject.transform(), Vec2(0, 1), Vec2(1, 1), Vec2(0, -24),
                                           Vec2(0, 70), Vec2(0.5f, 1));
        Text(headingObject, heading, 54, kWhite, lip);
        return faceObject;
    };
    GameObject& wonFace = endCard("WonPanel", "YOU WON!", kSun, Color::FromBytes(0xc7, 0x85, 0x00));
    GameObject& wonPlace = UiRect(s, "Place", wonFace.transform(), Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, -20),
                                  Vec2(300, 120));
    Text(wonPlace, "1st", 110, kWhite, Color::FromBytes(0xc7, 0x85, 0x00));
    GameObject& wonNote = UiRect(s, "Note", wonFace.transform(), Vec2(0, 0), Vec2(1, 0), Vec2(0, 26), Vec2(0, 40),
                                 Vec2(0.5f, 0));
    Text(wonNote, "Last golfer standing", 26, kNavy, kSun).outlineWidth = 0;
    ui.wonContainer = &wonFace.transform().parent()->gameObject();

    GameObject& outFace = endCard("EliminatedPanel", "ELIMINATED", kCoral, kCoralDark);
    GameObject& place = UiRect(s, "Place", outFace.transform(), Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, -10),
                               Vec2(300, 120));
    ui.placeText = &Text(place, "", 110, kWhite, kCoralDark);
    GameObject& spectating = UiRect(s, "Spectating", outFace.transform(), Vec2(0, 0), Vec2(1, 0), Vec2(0, 22),
                                    Vec2(-40, 44), Vec2(0.5f, 0));
    Panel(spectating, Color(0, 0, 0, 0.18f), 22).raycastTarget = false;
    GameObject& spectatingCaption = UiRect(s, "Caption", spectating.transform(), Vec2(0), Vec2(0.42f, 1), Vec2(0),
                                           Vec2(0));
    Text(spectatingCaption, "WATCHING", 20, kWhite).outlineWidth = 0;
    GameObject& spectatingName = UiRect(s, "Name", spectating.transform(), Vec2(0.42f, 0), Vec2(1, 1), Vec2(0), Vec2(0));
    ui.spectatingText = &Text(spectatingName, "", 22, kSun, kCoralDark);
    ui.spectatingText->align = engine::TextAlign::Left;
    ui.eliminatedContainer = &outFace.transform().parent()->gameObject();
    ui.wonContainer->SetActive(false);
    ui.eliminatedContainer->SetActive(false);

    // The round timer under the top bar; its last seconds big in the middle of the screen.
    if (Countdown* main = round.countdown) {
        auto place = [&](Countdown& c, Vec2 anchor, Vec2 pos, float fontSize, Color color) {
            if (!c.countdownText) return;
            GameObject& o = c.countdownText->gameObject();
            o.transform().SetParent(&top, false);
            o.layer = engine::Layers::kUI;
            RectTransform& r = o.GetComponent<RectTransform>() ? *o.GetComponent<RectTransform>() : o.AddComponent<RectTransform>();
            r.SetAnchor(anchor);
            r.anchoredPosition = pos;
            r.sizeDelta = Vec2(300, fontSize * 1.3f);
            TextLabel& t = *c.countdownText;
            t.fontSize = fontSize;
            t.color = color;
            t.outlineColor = kNavy;
            t.outlineWidth = std::min(fontSize * 0.1f, 7.0f);
            t.SetAlpha(0);
            Pulse& pulse = o.GetComponent<Pulse>() ? *o.GetComponent<Pulse>() : o.AddComponent<Pulse>();
            pulse.pulseCurve = engine::AnimationCurve({{0, 1.35f}, {0.35f, 0.95f}, {1, 1}});
            pulse.frames = 18;
        };
        place(*main, Vec2(0.5f, 1), Vec2(0, -140), 52, kWhite);
        if (main->finalCountdown) place(*main->finalCountdown, Vec2(0.5f, 0.5f), Vec2(50, 20), 190, kSun);
    }

    ui.continueButton = &ChunkyButton(s, "ContinueButton", top, Vec2(0.5f, 0), Vec2(0, 170), Vec2(300, 104), "CONTINUE",
                                      kGrass, kGrassDark);
}

}  // namespace swingshot

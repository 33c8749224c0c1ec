/*
 * Drives two popups and the global time scale from Escape and four buttons. Open, Resume, Quit and
 * QuitNow choose which popup shows, and all of them change the clock through SetPaused, which
 * remembers the scale to restore. Update also compares the popups with the paused flag, because a
 * popup can close without going through these methods. BuildPauseMenu creates the popups first,
 * then the component that needs them, then the button callbacks.
 */
#include "match/PauseMenu.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "golfers/PlayerController.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Palette.h"
#include "kit/ui/Popup.h"
#include "kit/ui/Widgets.h"
#include "match/GameManager.h"
#include "match/RoundManager.h"

namespace swingshot {

PauseMenu* PauseMenu::Instance = nullptr;

void PauseMenu::Awake() {
    if (!pause || !confirmQuit) throw std::logic_error("PauseMenu needs its pause and quit popups");
    Instance = this;
}

void PauseMenu::OnDestroy() {
    // The time scale is global, so a menu destroyed while paused would otherwise leave the clock
    // at zero for whatever runs next.
    if (paused_) SetPaused(false);
    // A newer menu may already have taken the slot in its Awake; its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void PauseMenu::Update() {
    // A tap on the dimmed backdrop closes a popup; the clock must follow.
    if (paused_ && !pause->isOpen() && !confirmQuit->isOpen()) SetPaused(false);
    if (!engine::Input::KeyPressed(engine::Key::Escape)) return;
    // The question is tested first so that Escape goes back one step, to the pause popup, instead
    // of resuming the game.
    if (confirmQuit->isOpen()) {
        confirmQuit->Close();
        pause->Open();
        SetPaused(true);
    } else if (pause->isOpen()) {
        Resume();
    } else {
        Open();
    }
}

void PauseMenu::Open() {
    pause->Open();
    SetPaused(true);
    engine::Log::Info("pause: open");
}

void PauseMenu::Resume() {
    pause->Close();
    confirmQuit->Close();
    SetPaused(false);
    engine::Log::Info("pause: resume");
}

// A missing session, round manager or main player counts as no running match, so Quit then leaves
// without asking. The same goes for a golfer already eliminated, who has no place left to lose.
bool PauseMenu::MatchRunning() const {
    if (!session || !session->roundManager || !session->mainPlayer) return false;
    const RoundManager& round = *session->roundManager;
    if (round.state == RoundManager::State::PreGame || round.state == RoundManager::State::GameOver) return false;
    return session->mainPlayer->state != PlayerController::State::Eliminated;
}

void PauseMenu::Quit() {
    if (!MatchRunning()) {
        QuitNow();
        return;
    }
    pause->Close();
    confirmQuit->Open();
    // Normally the game is already paused here and this changes nothing; it stops the clock when
    // Quit is called without Open.
    SetPaused(true);
    engine::Log::Info("pause: quit asked");
}

void PauseMenu::QuitNow() {
    engine::Log::Info("pause: quit");
    SetPaused(false);
    engine::Engine::Current().Quit(0);
}

void PauseMenu::SetPaused(bool paused) {
    // A repeated pause must not get past this check: it would save the current scale of 0, and
    // resuming would then leave the game frozen.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        // The scale is not always 1: RoundManager runs at 1.5 while balls roll out, and a pause at
        // that point must return to 1.5.
        timeScaleBefore_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    } else {
        engine::Time::SetTimeScale(timeScaleBefore_);
    }
}

PauseMenu& BuildPauseMenu(engine::Transform& canvas, GameManager& session) {
    using engine::Vec2;
    ui::Popup& pause = ui::Popup::Build(canvas, "PausePopup", Vec2(380, 330), "PAUSED", false);
    engine::Button& resume = ui::ChunkyButton(pause.body(), "ResumeButton", Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(260, 84),
                                              "RESUME", ui::kGreenButton);
    engine::Button& quit = ui::ChunkyButton(pause.body(), "QuitButton", Vec2(0.5f, 0.5f), Vec2(0, -95), Vec2(260, 84),
                                            "QUIT", ui::kRedButton);

    ui::Popup& confirm = ui::Popup::Build(canvas, "QuitPopup", Vec2(420, 360), "QUIT THE MATCH?", false);
    engine::GameObject& note = ui::Rect(confirm.body(), "Note", ui::Place::At(Vec2(0.5f, 1), Vec2(0, -120), Vec2(380, 60)));
    ui::Text(note, "Your place in this match is lost.", 24, ui::Palette::kWhite);
    engine::Button& stay = ui::ChunkyButton(confirm.body(), "StayButton", Vec2(0.5f, 0), Vec2(0, 150), Vec2(280, 80),
                                            "KEEP PLAYING", ui::kGreenButton);
    engine::Button& leave = ui::ChunkyButton(confirm.body(), "LeaveButton", Vec2(0.5f, 0), Vec2(0, 55), Vec2(280, 80),
                                             "QUIT", ui::kRedButton);

    engine::GameObject& holder = canvas.gameObject().scene().CreateObject("PauseMenu");
    // Awake throws without both popups, so the holder stays inactive until the pointers are set.
    holder.SetActive(false);
    PauseMenu& menu = holder.AddComponent<PauseMenu>();
    menu.pause = &pause;
    menu.confirmQuit = &confirm;
    menu.session = &session;
    holder.SetActive(true);
    // The callbacks hold a reference to the menu, so the buttons must not fire after it is
    // destroyed.
    resume.onClick.Subscribe([&menu] { menu.Resume(); });
    quit.onClick.Subscribe([&menu] { menu.Quit(); });
    stay.onClick.Subscribe([&menu] { menu.Resume(); });
    leave.onClick.Subscribe([&menu] { menu.QuitNow(); });
    return menu;
}

}  // namespace swingshot

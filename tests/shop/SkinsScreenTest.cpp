// The skins screen as the player meets it: the figure in front, what the button offers, swipes on
// the ring at any frame rate, selecting, and the emote tabs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "golfers/CharacterMesh.h"
#include "golfers/PlayerBones.h"
#include "golfers/Skin.h"
#include "kit/Assets.h"
#include "shop/EmoteManager.h"
#include "shop/ScrollRing.h"
#include "shop/ScrollRingItem.h"
#include "shop/SkinManager.h"
#include "shop/Skins.h"
#include "shop/SkinsScreen.h"
#include "shop/SkinsTouches.h"
#include "shop/SkinsUI.h"
#include "support/TestEngine.h"

using namespace swingshot;
using Button = SkinsUI::ButtonState;

namespace {

/// A pointer gesture in window units (540 × 960, y down), with event times in seconds.
struct Gesture {
    struct Event {
        engine::PointerSample::Kind kind;
        double time;
        float x, y;
    };
    std::vector<Event> events;
    // Time and position of the latest event, carried from call to call. Press and Release add an
    // event without advancing the time, so a release has the same time as the last movement.
    double now = 0;
    float x = 0, y = 0;

    Gesture(float fromX, float fromY) : x(fromX), y(fromY) {}
    Gesture& Press() {
        events.push_back({engine::PointerSample::Kind::Down, now, x, y});
        return *this;
    }
    /// `steps` movement events evenly over `seconds`.
    Gesture& Move(float dx, double seconds, int steps) {
        for (int i = 1; i <= steps; ++i) {
            now += seconds / steps;
            x += dx / static_cast<float>(steps);
            events.push_back({engine::PointerSample::Kind::Move, now, x, y});
        }
        return *this;
    }
    Gesture& Release() {
        events.push_back({engine::PointerSample::Kind::Up, now, x, y});
        return *this;
    }
};

/// The screen with the app's services on a store where the player selected skin 2 (owned by
/// everyone): its display order is 2, 0, 1, 3, then 4 to 9, which nobody owns at first.
struct Screen {
    testing_support::TestEngine t;
    Skins* skins = nullptr;

    explicit Screen(int selected = 2) {
        // The input state is shared by the whole process. It is cleared here and again in the
        // destructor so that a pointer left down by one test does not reach the next.
        engine::Input::State() = engine::InputState();
        // Has to come before the services are created, since the skin manager reads the selection
        // as it starts.
        engine::PlayerPrefs::SetInt("skinIndex", selected);
        CreateGameServices(t.scene(), AssetsDir());
        BuildSkinsScreen(t.scene());
        t.Frame();
        skins = t.scene().FindObjectOfType<Skins>();
        Settle();
    }
    ~Screen() { engine::Input::State() = engine::InputState(); }

    // Follows the open tab, so the helpers below work on the skins ring and on the emotes ring
    // alike.
    ScrollRing& ring() const { return skins->ActiveRing(); }
    // Gives the index of the skin or emote in front, not its place on the ring: with skin 2
    // selected, place 0 gives 2 and place 1 gives 0.
    int front() const { return ring().GetClosestItemIndex(); }
    Button button() const { return skins->skinsUI->buttonState(); }
    void Settle() { t.Seconds(2.0f); }
    /// Turns the ring by hand by whole places (held still before letting go: no coast).
    void TurnBy(int places) {
        // The order matters: the turn is made while the ring is held, and the second of stillness
        // before letting go leaves no speed to coast with. With the layout's spacing of 30
        // degrees, 3 places are a turn of 90.
        ring().StartedTouching();
        ring().Scroll(static_cast<float>(places) * ring().angleSpacing);
        t.Seconds(1.0f);
        ring().StoppedTouching();
        Settle();
    }
    /// Plays `g` through the pointer state at `fps`, the events reaching the game in the frame
    /// after they happen, each with its own time; calls `each` after every frame with the time.
    template <typename Fn>
    void Play(const Gesture& g, double fps, double seconds, Fn&& each) {
        const double dt = 1.0 / fps;
        size_t next = 0;
        const int frames = static_cast<int>(std::lround(seconds * fps));
        for (int f = 1; f <= frames; ++f) {
            // Computed from the frame number and not summed up, so rounding errors do not build up
            // over a long run.
            const double frameTime = clock_ + f * dt;
            engine::InputState& in = engine::Input::State();
            in.BeginFrame(frameTime);
            // `next` lives outside the frame loop, so an event is delivered once, in the first
            // frame whose time has reached it. At 5 frames a second the first frame is at 0.2 s
            // and takes in a whole swipe that ends at 0.158 s. Events later than `seconds` are not
            // delivered.
            for (; next < g.events.size() && clock_ + g.events[next].time <= frameTime; ++next) {
                const Gesture::Event& e = g.events[next];
                // The event keeps its own time and not that of the frame, so the speed of a swipe
                // can be worked out the same way at any frame rate.
                in.SetEventTime(clock_ + e.time);
                if (e.kind == engine::PointerSample::Kind::Move) in.MouseMove(e.x, e.y);
                else in.MouseButton(e.kind == engine::PointerSample::Kind::Down, e.x, e.y);
            }
            t.engine().Step(static_cast<float>(dt));
            each(f * dt);
        }
        // Moves past the end of this run plus a second, so a further gesture on the same screen
        // has later times than this one.
        clock_ += seconds + 1;
    }
    void Play(const Gesture& g, double fps = 60, double seconds = 3) {
        Play(g, fps, seconds, [](double) {});
    }

private:
    double clock_ = 50;
};

/// A quick swipe to the right, 340 px in 0.15 s, starting at window height `y` (from the top);
/// its events sit between the 1/60 s ticks.
Gesture SwipeRight(float y) {
    Gesture g(100, y);
    // Half a tick of offset. Nine steps over 0.15 s are 1/60 s apart, so the events fall at 0.5,
    // 1.5 up to 9.5 ticks and none lands on a frame boundary, where rounding would decide which
    // frame receives it.
    g.now = 0.5 / 60;
    return g.Press().Move(340, 0.15, 9).Release();
}

// The shirt as the figure wears it, dimming included. LookShirt gives the undimmed colour from the
// catalogue to compare it with.
const SkinMaterial& ShirtOf(const engine::GameObject& figure) {
    return figure.GetComponent<Skin>()->skinnedMeshRenderer->materials.at(kShirtSlot);
}

engine::Color LookShirt(int skin) {
    return SkinManager::Instance->skinTemplates.at(static_cast<size_t>(skin)).look().materials.at(kShirtSlot).color;
}

}  // namespace

TEST(SkinsScreen, OpensWithTheSelectedSkinInFrontAndSelected) {
    Screen s;
    EXPECT_EQ(s.skins->state, Skins::State::Skins);
    EXPECT_EQ(s.front(), 2);
    EXPECT_EQ(s.ring().GetItem(0)->itemIndex, 2) << "the selection is the first figure added";
    EXPECT_EQ(s.button(), Button::Selected);
    EXPECT_EQ(s.ring().GetItems().size(), 10u);
}

TEST(SkinsScreen, TheButtonOffersWhatTheFigureInFrontAllows) {
    struct Case {
        const char* name;
        int places;
        int front;
        Button button;
        bool dimmed;
    };
    // `places` counts from the selected skin along the order 2, 0, 1, 3, 4 and so on, so place 1
    // is skin 0, while from place 3 onwards the place and the skin index agree.
    const Case cases[] = {
        {"an owned skin", 1, 0, Button::Select, false},
        {"another owned skin", 3, 3, Button::Select, false},
        {"the first skin nobody owns", 4, 4, Button::Locked, true},
        {"the last skin", 9, 9, Button::Locked, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        s.TurnBy(c.places);
        ASSERT_EQ(s.front(), c.front);
        EXPECT_EQ(s.button(), c.button);
        const engine::GameObject& figure = s.ring().GetClosestItem()->gameObject();
        const engine::Color shirt = LookShirt(c.front);
        // Only the brightness of a skin not owned is scaled; the alpha is compared unscaled below.
        const float dim = c.dimmed ? Skins::kNotOwnedDim : 1.0f;
        EXPECT_NEAR(ShirtOf(figure).color.r, shirt.r * dim, 1e-5f);
        EXPECT_NEAR(ShirtOf(figure).color.a, shirt.a, 1e-5f) << "dimming keeps the alpha";
    }
}

TEST(SkinsScreen, SelectingAnOwnedSkinStoresItAndALockedOneIsRefused) {
    Screen s;
    s.TurnBy(1);
    ASSERT_EQ(s.front(), 0);
    s.skins->Select();
    s.t.Frame();
    EXPECT_EQ(SkinManager::Instance->skinIndex, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("skinIndex", -1), 0);
    EXPECT_EQ(s.button(), Button::Selected);

    // Selecting does not rearrange the ring. It still has the order it opened with, so three
    // places on from skin 0 at place 1 is place 4, which is skin 4. A ring sorted anew around skin
    // 0 would show skin 3 here.
    s.TurnBy(3);
    ASSERT_EQ(s.front(), 4);
    s.skins->Select();
    s.t.Frame();
    EXPECT_EQ(SkinManager::Instance->skinIndex, 0) << "a skin not owned is never selected";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("skinIndex", -1), 0);
    EXPECT_EQ(s.button(), Button::Locked);
}

TEST(SkinsScreen, OnlySwipesInTheLowerHalfTurnTheRing) {
    struct Case {
        const char* name;
        float y;  // window units from the top
        bool turns;
        int menuIndex = 0;
    };
    // The window is 960 high, so the lower half starts at 480 and the top fifth ends at 192. The
    // swipes at 700, 300 and 100 fall into the three zones, and the last case repeats the working
    // height with another menu index.
    const Case cases[] = {
        {"in the lower half", 700, true},
        {"in the upper half, below the top fifth", 300, false},
        {"in the top fifth", 100, false},
        {"in the lower half with a menu over the ring", 700, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        s.t.scene().FindObjectOfType<SkinsTouches>()->SetMenuIndex(c.menuIndex);
        s.Play(SwipeRight(c.y));
        // Skin 2 is in front at the start, so any other skin there means that the ring turned.
        EXPECT_EQ(s.front() != 2, c.turns) << "front " << s.front();
        EXPECT_TRUE(s.ring().Settled());
    }
}

// Plays one gesture at both frame rates and compares the angle at common moments as well as the
// final figure, so a difference on the way shows up even if both runs end on the same skin.
TEST(SkinsScreen, ASwipeReadsTheSameAtFiveFramesASecondAsAtSixty) {
    // The angle at every fifth of a second, and where the ring comes to rest.
    auto run = [](double fps) {
        Screen s;
        std::vector<float> angles;
        s.Play(SwipeRight(700), fps, 3, [&](double t) {
            // Frame times are multiples of 1/60 or 1/5 and not exact in binary, so a fifth of a
            // second is recognised within a tolerance. Three seconds give 15 samples: every
            // twelfth frame at 60, every frame at 5.
            const double fifths = t * 5;
            if (std::abs(fifths - std::round(fifths)) < 1e-6) angles.push_back(s.ring().angle());
        });
        return std::make_pair(angles, s.front());
    };
    const auto [smooth, restSmooth] = run(60);
    const auto [choppy, restChoppy] = run(5);
    ASSERT_EQ(smooth.size(), 15u);
    ASSERT_EQ(choppy.size(), 15u);
    // The curves must agree from the first sample at 0.2 s, by which time the slow run has
    // received the whole swipe in one frame.
    for (size_t i = 0; i < smooth.size(); ++i) EXPECT_NEAR(smooth[i], choppy[i], 1e-3f) << "at " << (i + 1) * 0.2 << " s";
    EXPECT_NE(restSmooth, 2) << "the swipe moved the ring on";
    EXPECT_EQ(restSmooth, restChoppy);
}

TEST(SkinsScreen, EmoteTabsRebuildTheRingWithTheSelectedEmoteInFront) {
    Screen s;
    s.skins->ShowEmotesDefeat(false);
    // Called while the skins ring is showing, so it must change nothing. The emotes ring is still
    // empty because it is filled only when the emotes are opened.
    EXPECT_EQ(s.skins->emotesState, Skins::EmotesState::Celebrate) << "emote tabs do nothing on the skins ring";
    EXPECT_TRUE(s.skins->emotesScrollRing->GetItems().empty());

    const EmoteManager& emotes = *EmoteManager::Instance;
    s.skins->ShowEmotes();
    s.Settle();
    EXPECT_EQ(s.front(), emotes.celebrateIndex);
    EXPECT_EQ(s.skins->emotesScrollRing->GetItems().size(), static_cast<size_t>(emotes.celebrateCount));

    s.skins->ShowEmotesDefeat(false);
    s.Settle();
    EXPECT_EQ(s.skins->emotesState, Skins::EmotesState::Defeat);
    EXPECT_EQ(s.front(), emotes.defeatIndex);
    const engine::GameObject& figure = s.ring().GetClosestItem()->gameObject();
    // The animator state is 20 plus the last digit of the emote index, so index 3 gives 23.
    EXPECT_EQ(figure.GetComponent<Skin>()->GetAnimator()->GetInteger("State"), 20 + emotes.defeatIndex % 10);
    // The expected red is that of skin 2, scaled down only when the selected emote itself is not
    // owned. A store may have either, which is why the button below is checked against the same
    // question.
    EXPECT_EQ(ShirtOf(figure).color.r, LookShirt(2).r * (emotes.IsDefeatUnlocked(emotes.defeatIndex) ? 1 : Skins::kNotOwnedDim))
        << "emote figures wear the selected skin";
    EXPECT_EQ(s.button(), emotes.IsDefeatUnlocked(emotes.defeatIndex) ? Button::Selected : Button::Locked);

    s.skins->ShowEmotesCelebrate(false);
    s.Settle();
    EXPECT_EQ(s.front(), emotes.celebrateIndex);
    // The 10 are the figures of the skins ring, which stay in the scene while the emotes are
    // shown. Leftover defeat figures would push the count above the sum.
    EXPECT_EQ(s.t.scene().FindObjectsOfType<ScrollRingItem>().size(), static_cast<size_t>(10 + emotes.celebrateCount))
        << "each tab rebuilds the ring: the figures of the other kind are gone";

    s.skins->ShowSkins();
    s.Settle();
    EXPECT_EQ(s.front(), 2);
    EXPECT_EQ(s.button(), Button::Selected);
}

// The press lies in the lower half, where a drag would normally take hold of the ring, and it
// moves 30 px before the release. The button has to keep the press to itself even though it is
// locked.
TEST(SkinsScreen, ATapOnTheLockedButtonLeavesTheRingAlone) {
    Screen s;
    s.TurnBy(4);
    ASSERT_EQ(s.button(), Button::Locked);
    const float before = s.ring().angle();
    // The button's middle: 270 across, 120 up from the bottom (840 down in the window).
    Gesture tap(270, 840);
    tap.Press().Move(30, 0.3, 3).Release();
    bool held = false;
    // Whether the ring is held is sampled after every frame, because by the end of the gesture the
    // pointer is up again and a brief hold would go unnoticed.
    s.Play(tap, 60, 1, [&](double) { held = held || s.ring().touching(); });
    EXPECT_FALSE(held) << "the ring took a press on the button";
    // Compared exactly: a ring that was not touched has no reason to differ even by rounding.
    EXPECT_EQ(s.ring().angle(), before);
    EXPECT_EQ(SkinManager::Instance->skinIndex, 2);
}

TEST(SkinsScreen, ABadLayoutFileFailsLoudlyNamingTheFileAndField) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* message;
    };
    // Each case changes one piece of the real layout text. The message must name the field by its
    // path, and a renamed key has to be reported as missing, not replaced by a default.
    const Case cases[] = {
        {"no spacing between figures", "\"angleSpacing\": 30", "\"angleSpacing\": 0", "ring.angleSpacing"},
        {"a radius that is text", "\"radius\": 2.2", "\"radius\": \"wide\"", "ring.radius"},
        {"a camera position of two numbers", "[0, 1.6, -8.6]", "[0, 1.6]", "camera.position"},
        {"no field of view", "\"fieldOfView\"", "\"fov\"", "camera.fieldOfView: missing"},
        {"no camera at all", "\"camera\"", "\"eye\"", "no \"camera\" object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        std::ifstream in(std::filesystem::path(SWINGSHOT_ASSETS_DIR) / "skins_screen.json");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const size_t at = text.find(c.from);
        // Fails when the layout no longer contains the text to replace; otherwise the case would
        // load a valid file. It stands before the environment variable is set, so leaving the test
        // here does not leave the variable behind.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        // The temporary stream is closed at the end of the statement, so the whole file is on disk
        // before the screen is built from it.
        std::ofstream(dir.path() / "skins_screen.json") << text;
        ::setenv("SWINGSHOT_ASSETS", dir.path().c_str(), 1);
        testing_support::TestEngine t;
        try {
            BuildSkinsScreen(t.scene());
            // Reached only when no exception came. It does not end the test, so the variable is
            // still removed and the remaining cases run.
            ADD_FAILURE() << c.to << " was accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("skins_screen.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
        ::unsetenv("SWINGSHOT_ASSETS");
    }
}

// The figures' bobbing is decoration: a screen left alone holds them where they stand (every
// body still and kinematic), and the first input lets their upper bodies bob on from there.
TEST(SkinsScreen, TheFiguresStandStillAtRestAndBobOnAfterwards) {
    Screen s;
    s.t.engine().ambientRest().Configure({1, 10});
    const auto figures = s.ring().GetItems();
    ASSERT_FALSE(figures.empty());
    // Gathers the positions of all bones in a fixed order, so two calls can be compared element by
    // element.
    const auto poses = [&] {
        std::vector<engine::Vec3> out;
        for (const ScrollRingItem* item : figures) {
            for (const PlayerBones* bone : item->GetComponent<Skin>()->Bones()) out.push_back(bone->transform().position());
        }
        return out;
    };
    // Counts the kinematic bodies on one side of the chest: with true those of the bones at or
    // under it, with false the hips and legs. Bones without a body are left out.
    const auto kinematic = [&](bool upperBody) {
        int n = 0;
        for (const ScrollRingItem* item : figures) {
            const engine::Transform* chest = item->GetComponent<Skin>()->GetChest();
            for (const PlayerBones* bone : item->GetComponent<Skin>()->Bones()) {
                if (bone->transform().IsChildOf(*chest) == upperBody && bone->body && bone->body->IsKinematic()) ++n;
            }
        }
        return n;
    };
    s.t.Seconds(1.5f);
    ASSERT_TRUE(s.t.engine().ambientRest().resting());
    const std::vector<engine::Vec3> held = poses();
    s.t.Seconds(3);
    // The positions must match exactly over three seconds, so even a slight drift counts as
    // movement.
    EXPECT_EQ(poses(), held) << "no bone moved at rest";
    EXPECT_GT(kinematic(true), 0) << "the upper bodies are held";

    engine::InputState& in = engine::Input::State();
    // The key goes down and up before a single frame runs, so even a press shorter than a frame
    // must end the rest.
    in.KeyDown(engine::Key::Left);
    in.KeyUp(engine::Key::Left);
    s.t.Frame();
    in.BeginFrame();
    EXPECT_FALSE(s.t.engine().ambientRest().resting());
    // Only the upper bodies are released. The check after it makes sure that waking does not free
    // the hips and legs as well, which would let the figures leave their places.
    EXPECT_EQ(kinematic(true), 0) << "the upper bodies bob again";
    EXPECT_GT(kinematic(false), 0) << "hips and legs stay put";
}

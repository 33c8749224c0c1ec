/*
 * Runs the skins screen from two scroll rings; state picks the one that the touches, the button
 * and Select act on. Start fills the skin ring once, while the emote ring is rebuilt whenever its
 * tab opens or its kind changes. Each frame Update reads the item in front of the active ring and
 * brings button, caption and log into line with it, so Select only has to change the managers.
 * Both manager singletons must exist before Start.
 */
#include "shop/Skins.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TextLabel.h"
#include "golfers/Skin.h"
#include "kit/FaceDirection.h"
#include "kit/SceneNames.h"
#include "shop/EmoteManager.h"
#include "shop/ScrollRing.h"
#include "shop/ScrollRingItem.h"
#include "shop/SkinManager.h"
#include "shop/SkinsUI.h"

namespace swingshot {

namespace {
// The figures stand still for the first second; the sway starts after it.
constexpr int64_t kSwayAfterFrames = 60;
constexpr float kSwayGain = 5.0f;
constexpr float kSwayLimit = 3.0f;
// Holds the loose head up against gravity.
constexpr float kHeadLift = 30.0f;

SkinManager& SkinsOwner() {
    if (!SkinManager::Instance) throw std::logic_error("the skins screen needs the SkinManager");
    return *SkinManager::Instance;
}

EmoteManager& EmotesOwner() {
    if (!EmoteManager::Instance) throw std::logic_error("the skins screen needs the EmoteManager");
    return *EmoteManager::Instance;
}

const char* KindName(Skins::EmotesState kind) {
    switch (kind) {
        case Skins::EmotesState::Celebrate: return "celebrate";
        case Skins::EmotesState::Defeat: return "defeat";
        case Skins::EmotesState::Idle: return "idle";
    }
    return "";
}

const char* KindCaption(Skins::EmotesState kind) {
    switch (kind) {
        case Skins::EmotesState::Celebrate: return "Celebrate";
        case Skins::EmotesState::Defeat: return "Defeat";
        case Skins::EmotesState::Idle: return "Idle";
    }
    return "";
}

/// A figure on a ring faces the camera in front of it.
Skin& PrepareFigure(engine::GameObject& figure) {
    figure.AddComponent<FaceDirection>().direction = engine::Vec3(0, 0, -1);
    Skin* skin = figure.GetComponent<Skin>();
    if (!skin) throw std::logic_error("the skins screen: figure '" + figure.name + "' has no Skin");
    return *skin;
}

void AddToRing(ScrollRing& ring, engine::GameObject& figure, int index) {
    ScrollRingItem& item = figure.AddComponent<ScrollRingItem>();
    // This is the skin or emote index, not the place on the ring, because the screen uses the
    // ring's closest index directly as a choice.
    item.itemIndex = index;
    ring.AddItem(item);
}
}  // namespace

void Skins::Start() {
    if (!skinsUI || !skinsScrollRing || !emotesScrollRing) {
        throw std::logic_error("Skins needs its UI and both rings");
    }
    // Called only for their checks, so that a missing manager throws before any figure is spawned.
    SkinsOwner();
    EmotesOwner();
    SpawnSkins(true);
    skinsScrollRing->Show();
    engine::Log::Info("skins: open with " + ChoiceName(skinsScrollRing->GetClosestItemIndex()) + " in front");
}

// The order matters: LogSettled prints the button state that UpdateButton has just set, and Sway
// depends on the held_ that HoldWhileResting refreshes. counter_ is 0 in the first call, so the
// sway can start in the 62nd, with counter_ at 61.
void Skins::Update() {
    UpdateButton();
    LogSettled();
    HoldWhileResting();
    if (!held_ && counter_ > kSwayAfterFrames) Sway();
    ++counter_;
}

ScrollRing& Skins::ActiveRing() const {
    return state == State::Skins ? *skinsScrollRing : *emotesScrollRing;
}

// Answers for the active ring, and on the emote ring for the kind on show, so the same index can
// be owned under one tab and locked under another.
bool Skins::Owned(int index) const {
    if (state == State::Skins) return SkinsOwner().IsUnlocked(index);
    const EmoteManager& emotes = EmotesOwner();
    switch (emotesState) {
        case EmotesState::Celebrate: return emotes.IsCelebrateUnlocked(index);
        case EmotesState::Defeat: return emotes.IsDefeatUnlocked(index);
        case EmotesState::Idle: return emotes.IsIdleUnlocked(index);
    }
    return false;
}

bool Skins::IsSelected(int index) const {
    if (state == State::Skins) return SkinsOwner().skinIndex == index;
    const EmoteManager& emotes = EmotesOwner();
    switch (emotesState) {
        case EmotesState::Celebrate: return emotes.celebrateIndex == index;
        case EmotesState::Defeat: return emotes.defeatIndex == index;
        case EmotesState::Idle: return emotes.idleIndex == index;
    }
    return false;
}

std::string Skins::ChoiceName(int index) const {
    if (state == State::Emotes) return std::string(KindName(emotesState)) + " " + std::to_string(index);
    const SkinManager& skins = SkinsOwner();
    const std::string look = index >= 0 && index < skins.GetSkinsCount() ? skins.skinTemplates[index].look().name : "?";
    return "skin " + std::to_string(index) + " (" + look + ")";
}

void Skins::UpdateButton() {
    const int index = ActiveRing().GetClosestItemIndex();
    using Button = SkinsUI::ButtonState;
    // Ownership comes first: a skin that is selected but not owned, as a randomly drawn selection
    // can be, shows Locked.
    const Button wanted = !Owned(index) ? Button::Locked : IsSelected(index) ? Button::Selected : Button::Select;
    // The button's looks restart its glare: give them only when the state changes.
    if (wanted != skinsUI->buttonState()) {
        switch (wanted) {
            case Button::Locked: skinsUI->SetButtonLocked(); break;
            case Button::Selected: skinsUI->SetButtonSelected(); break;
            default: skinsUI->SetButtonSelect(); break;
        }
    }
    if (choiceName) {
        const SkinManager& skins = SkinsOwner();
        // Players count their emotes from 1.
        std::string caption = std::string(KindCaption(emotesState)) + " " + std::to_string(index + 1);
        if (state == State::Skins && index >= 0 && index < skins.GetSkinsCount()) caption = skins.skinTemplates[index].look().name;
        if (caption != choiceName->text) choiceName->SetText(caption);
    }
}

// Logs each stop of the ring once. Movement resets loggedSettled_ to -1, so coming back to the
// same figure logs again, while a ring at rest on it stays quiet.
void Skins::LogSettled() {
    ScrollRing& ring = ActiveRing();
    if (!ring.Settled()) {
        loggedSettled_ = -1;
        return;
    }
    const int index = ring.GetClosestItemIndex();
    if (index == loggedSettled_) return;
    loggedSettled_ = index;
    engine::Log::Info("skins: settled on " + ChoiceName(index) + ", button " + SkinsUI::ButtonText(skinsUI->buttonState()));
}

void Skins::HoldWhileResting() {
    // The figures' bobbing is decoration: at rest their bodies stand still where they are, and
    // bob on from there.
    const bool resting = engine::Engine::Current().ambientRest().resting();
    // Goes on only when resting has changed, so the figures are switched once per change and not
    // every frame. held_ also stops Sway in Update.
    if (resting == held_) return;
    held_ = resting;
    for (ScrollRingItem* item : skinsScrollRing->GetItems()) {
        Skin* skin = item->GetComponent<Skin>();
        if (!skin) continue;
        if (held_) skin->SetKinematic(true);
        else skin->SetBobble();
    }
}

void Skins::Sway() {
    const std::vector<ScrollRingItem*>& items = skinsScrollRing->GetItems();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        engine::Vec3 v = kSwayGain * (skinsScrollRing->GetLastItemPosition(i) - skinsScrollRing->GetItemPosition(i));
        const float length = glm::length(v);
        if (length > kSwayLimit) v *= kSwayLimit / length;
        Skin* skin = items[static_cast<size_t>(i)]->GetComponent<Skin>();
        if (!skin) continue;
        skin->AddForce(v);
        if (engine::Transform* head = skin->GetHead()) {
            if (auto* body = head->gameObject().GetComponent<engine::Rigidbody>()) {
                // Given on every call, even when the ring is still and v is zero, because gravity
                // keeps pulling.
                body->AddForce(engine::Vec3(0, kHeadLift, 0));
            }
        }
    }
}

void Skins::Select() {
    const int index = ActiveRing().GetClosestItemIndex();
    // SetSkinIndex silently ignores a skin not owned, so without this check the log would claim a
    // selection that did not happen.
    if (!Owned(index)) {
        engine::Log::Info("skins: " + ChoiceName(index) + " is not owned");
        return;
    }
    if (state == State::Skins) {
        SkinsOwner().SetSkinIndex(index);
    } else {
        EmoteManager& emotes = EmotesOwner();
        switch (emotesState) {
            case EmotesState::Celebrate: emotes.SetCelebrateIndex(index); break;
            case EmotesState::Defeat: emotes.SetDefeatIndex(index); break;
            case EmotesState::Idle: emotes.SetIdleIndex(index); break;
        }
    }
    engine::Log::Info("skins: selected " + ChoiceName(index));
}

void Skins::Back() {
    engine::Engine::Current().scenes().LoadScene(scenes::kMainMenu);
}

void Skins::ShowSkins() {
    if (state == State::Skins) return;
    state = State::Skins;
    skinsUI->HideEmotesNavBar();
    skinsScrollRing->Show();
    emotesScrollRing->Hide();
    loggedSettled_ = -1;
}

void Skins::ShowEmotes() {
    if (state == State::Emotes) return;
    state = State::Emotes;
    skinsUI->ShowEmotesNavBar();
    emotesScrollRing->Show();
    skinsScrollRing->Hide();
    loggedSettled_ = -1;
    // state must already be Emotes here, or ShowEmoteKind would return. The rebuild is forced
    // because emotesState already equals the kind asked for, and because the figures wear the
    // selected skin, which may have changed on the other tab.
    ShowEmoteKind(emotesState, true);
}

void Skins::ShowEmotesCelebrate(bool forceShow) { ShowEmoteKind(EmotesState::Celebrate, forceShow); }
void Skins::ShowEmotesDefeat(bool forceShow) { ShowEmoteKind(EmotesState::Defeat, forceShow); }
void Skins::ShowEmotesIdle(bool forceShow) { ShowEmoteKind(EmotesState::Idle, forceShow); }

void Skins::ShowEmoteKind(EmotesState kind, bool forceShow) {
    if (state != State::Emotes) return;
    if (!forceShow && emotesState == kind) return;
    emotesState = kind;
    // Reset comes before SpawnEmotes, which only adds figures. loggedSettled_ is cleared because
    // the same index now names another emote.
    emotesScrollRing->Reset();
    loggedSettled_ = -1;
    SpawnEmotes(kind, true);
    engine::Log::Info(std::string("skins: emote tab ") + KindName(kind));
}

void Skins::StartedTouching(engine::Vec2, double age) { ActiveRing().StartedTouching(age); }

void Skins::Touching(engine::Vec2, engine::Vec2 deltaLast, double age) {
    // Only the horizontal part of the last step counts: a delta of 0.25 scrolls by 10, in the
    // direction given by its sign.
    ActiveRing().Scroll(40.0f * deltaLast.x, age);
}

void Skins::StoppedTouching(double age) { ActiveRing().StoppedTouching(age); }

void Skins::SpawnSkins(bool sortUnlocked) {
    SkinManager& skins = SkinsOwner();
    const std::map<int, int> order = skins.GetSortedUnlockedIndices();
    engine::Scene& scene = gameObject().scene();
    for (int k = 0; k < skins.GetSkinsCount(); ++k) {
        // order maps a place on the ring to a skin index. With five skins, 0-3 owned and 2
        // selected, the places hold 2, 0, 1, 3, 4. at() throws if a place is missing.
        const int index = sortUnlocked ? order.at(k) : k;
        engine::GameObject& figure = skins.InstantiateSkin(scene, index);
        Skin& skin = PrepareFigure(figure);
        skin.SetBobble();
        if (!skins.IsUnlocked(index)) skin.DimAllMaterials(kNotOwnedDim);
        AddToRing(*skinsScrollRing, figure, index);
    }
}

void Skins::SpawnEmotesCelebrate(bool sortUnlocked) { SpawnEmotes(EmotesState::Celebrate, sortUnlocked); }
void Skins::SpawnEmotesDefeat(bool sortUnlocked) { SpawnEmotes(EmotesState::Defeat, sortUnlocked); }
void Skins::SpawnEmotesIdle(bool sortUnlocked) { SpawnEmotes(EmotesState::Idle, sortUnlocked); }

// Each figure wears the selected skin, whatever emote it stands for. Count, order and ownership
// must all be taken for the same kind. The figures are added to whatever the ring already holds,
// so a caller that wants a fresh ring resets it first.
void Skins::SpawnEmotes(EmotesState kind, bool sortUnlocked) {
    SkinManager& skins = SkinsOwner();
    const EmoteManager& emotes = EmotesOwner();
    const int count = kind == EmotesState::Celebrate ? emotes.celebrateCount
                      : kind == EmotesState::Defeat  ? emotes.defeatCount
                                                     : emotes.idleCount;
    const std::map<int, int> order = kind == EmotesState::Celebrate ? emotes.GetSortedCelebrateUnlockedIndices()
                                     : kind == EmotesState::Defeat  ? emotes.GetSortedDefeatUnlockedIndices()
                                                                    : emotes.GetSortedIdleUnlockedIndices();
    engine::Scene& scene = gameObject().scene();
    for (int k = 0; k < count; ++k) {
        const int index = sortUnlocked ? order.at(k) : k;
        engine::GameObject& figure = skins.InstantiateSkin(scene, skins.skinIndex);
        Skin& skin = PrepareFigure(figure);
        // Switched off before the emote starts, since these figures play an emote and are not
        // loose ragdolls like those of the skin ring.
        skin.DisableParticleTrigger();
        skin.DisablePlayerBones();
        skin.DisableBoneColliders();
        bool owned = false;
        switch (kind) {
            case EmotesState::Celebrate: skin.Celebrate(index); owned = emotes.IsCelebrateUnlocked(index); break;
            case EmotesState::Defeat: skin.Defeat(index); owned = emotes.IsDefeatUnlocked(index); break;
            case EmotesState::Idle: skin.Idle(); owned = emotes.IsIdleUnlocked(index); break;
        }
        if (!owned) skin.DimAllMaterials(kNotOwnedDim);
        AddToRing(*emotesScrollRing, figure, index);
    }
}

}  // namespace swingshot

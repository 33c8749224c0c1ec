/*
 * Shows one golfer with name and trophies, or runs a routine that keeps swapping in random ones.
 * The setters store each value before touching a label or figure, so the getters answer even where
 * the scene lacks those parts. EnsureFigure is tried again from Start, SetSkin and each cycling
 * step, until a golfer exists.
 */
#include "online/PlayerDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/TextLabel.h"
#include "golfers/SkinLoader.h"
#include "kit/NameGenerator.h"
#include "shop/SkinManager.h"

namespace swingshot {

namespace {
// At least 1, so the random range below is never empty; without a catalogue the only index drawn
// is 0.
int SkinCount() { return SkinManager::Instance ? std::max(SkinManager::Instance->GetSkinsCount(), 1) : 1; }
}  // namespace

void PlayerDisplay::Start() {
    if (unparentInfoCanvas && playerInfoCanvas) playerInfoCanvas->SetParent(nullptr, true);
    EnsureFigure();
}

void PlayerDisplay::EnsureFigure() {
    if (skin || !figureStand || !SkinManager::Instance) return;
    engine::GameObject& golfer = SkinManager::Instance->InstantiateSkin(gameObject().scene(), skinIndex_);
    golfer.name = gameObject().name + "Golfer";
    golfer.transform().SetParent(figureStand, false);
    skin = golfer.GetComponent<SkinLoader>();
}

void PlayerDisplay::SetSkin(int skinIndex) {
    engine::Log::Info("player display: skin " + std::to_string(skinIndex));
    // Stored before EnsureFigure, which makes a missing golfer from this index.
    skinIndex_ = skinIndex;
    EnsureFigure();
    if (skin) skin->LoadSkin(skinIndex);
}

void PlayerDisplay::SetNickName(const std::string& nickName) {
    nickName_ = nickName;
    if (nickNameText) nickNameText->SetText(nickName);
}

void PlayerDisplay::SetTrophyCount(int trophyCount) {
    trophyCount_ = trophyCount;
    if (trophyCountText) trophyCountText->SetText(std::to_string(trophyCount));
}

void PlayerDisplay::StartCyclingPlayers() {
    // Ends a running cycle first, so two routines never write to the same display.
    StopCyclingPlayers();
    cycling_ = StartRoutine(CycleRoutine());
}

void PlayerDisplay::StopCyclingPlayers() {
    if (cycling_) StopRoutine(cycling_);
    cycling_ = 0;
}

// Has no end of its own; after a stop, the last random player stays on show until the setters are
// called.
engine::Routine PlayerDisplay::CycleRoutine() {
    for (;;) {
        skinIndex_ = engine::Random::RangeI(0, SkinCount());
        // Does the work of SetSkin without its log line, which would otherwise be written every
        // 0.15 s.
        EnsureFigure();
        if (skin) skin->LoadSkin(skinIndex_);
        SetNickName(NameGenerator::GetRandomName());
        SetTrophyCount(engine::Random::RangeI(2, 200));
        co_await engine::WaitSeconds(0.15f);
    }
}

}  // namespace swingshot

/*
 * Runs the rematch handshake between two clients in one room, with one flag for each side's
 * request. A local press sets the first flag and sends a remote call; the arriving call sets the
 * other, and whichever comes second leads to the start decision. Both clients thus reach
 * StartNewGame, where the room host acts and the other waits. The departure of a player and that
 * of the offline bot go out through the same event, so a listener handles them alike.
 */
#include "online/RematchManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Engine.h"
#include "golfers/Skin.h"
#include "golfers/SkinLoader.h"
#include "kit/GameInfo.h"
#include "kit/SceneFlow.h"
#include "online/LobbycraftManager.h"
#include "online/PlayerDisplay.h"
#include "online/RematchRules.h"

namespace swingshot {

namespace {
constexpr const char* kRematchCall = "OpponentWantsRematch";

void Show(PlayerDisplay& display, const PlayerInfo& info) {
    display.SetSkin(info.skinIndex);
    display.SetNickName(info.nickName);
    display.SetTrophyCount(info.numTrophies);
}

void Pose(PlayerDisplay* display, bool won) {
    // Either the display or its skin may be absent, and then there is nothing to animate.
    if (!display || !display->skin || !display->skin->skin) return;
    if (won) display->skin->skin->Celebrate(0);
    else display->skin->skin->Defeat(0);
}
}  // namespace

void RematchManager::Awake() {
    viewId = kViewId;
    service().SetAutomaticallySyncScene(true);
}

void RematchManager::OnEnable() {
    NetworkView::OnEnable();
    // The flag keeps this object from being added to the service's listeners twice.
    if (!listening_) service().AddListener(*this);
    listening_ = true;
}

void RematchManager::OnDisable() {
    NetworkView::OnDisable();
    if (listening_) service().RemoveListener(*this);
    listening_ = false;
}

void RematchManager::Start() {
    ShowPlayers();
    if (service().offlineMode()) {
        // The delay runs from 2.5 to 3.5 seconds: a draw of 0.4 gives 2.9.
        Invoke("BotLeave", BotLeaveDelay(engine::Random::RangeF(0.0f, 1.0f)), [this] { BotLeave(); });
    }
}

void RematchManager::ShowPlayers() {
    const std::shared_ptr<PlayerInfo> local = GameInfo::GetLocalPlayerInfo();
    const std::shared_ptr<PlayerInfo> opponent = GameInfo::GetOpponentPlayerInfo(0);
    if (local && !playerDisplays.empty() && playerDisplays[0]) Show(*playerDisplays[0], *local);
    if (opponent && playerDisplays.size() >= 2 && playerDisplays[1]) Show(*playerDisplays[1], *opponent);
    const bool localWon = GameInfo::DidLocalPlayerWin();
    if (!playerDisplays.empty()) Pose(playerDisplays[0], localWon);
    // The opponent gets the opposite result, so the two poses differ; a draw is not represented.
    if (playerDisplays.size() >= 2) Pose(playerDisplays[1], !localWon);
}

void RematchManager::BotLeave() {
    engine::Log::Info("rematch: the bot left");
    OnOpponentLeft.Invoke();
}

void RematchManager::RequestRematch() {
    engine::Log::Info("rematch: requested");
    requestedRematch_ = true;
    // Sent before the check below, so the other client learns of this request even when the game
    // starts at once; Others keeps the sender from counting its own call as the opponent's.
    RPC(kRematchCall, engine::RpcTarget::Others);
    if (opponentRequestedRematch_) StartNewGame();
}

void RematchManager::OpponentWantsRematch() {
    engine::Log::Info("rematch: the opponent wants a rematch");
    opponentRequestedRematch_ = true;
    OnOpponentRequestedRematch.Invoke();
    if (requestedRematch_) StartNewGame();
}

void RematchManager::StartNewGame() {
    const engine::Room* room = service().CurrentRoom();
    // With a maximum of 2, a host loads with 2 players and leaves with 1 or, when there is no
    // room, with 0.
    const int players = room ? room->PlayerCount() : 0;
    const int maxPlayers = LobbycraftManager::Instance ? LobbycraftManager::Instance->maxPlayers : 2;
    switch (DecideRematchStart(service().IsHost(), players, maxPlayers)) {
        case RematchStart::Wait: return;
        case RematchStart::Load:
            engine::Log::Info("rematch: both asked; loading " + LobbycraftManager::GameScene());
            service().LoadLevel(LobbycraftManager::GameScene());
            return;
        case RematchStart::Leave:
            engine::Log::Info("rematch: the room is no longer full; leaving");
            Leave();
            return;
    }
}

void RematchManager::Leave() {
    service().LeaveRoom(true);
    SceneFlow::DefaultTransition(LobbycraftManager::MainMenuScene());
}

void RematchManager::OnRemoteCall(const std::string& method, const std::vector<engine::NetValue>&, int) {
    if (method == kRematchCall) OpponentWantsRematch();
    else engine::Log::Warning("rematch: unknown remote call " + method);
}

void RematchManager::OnLeftRoom() { SceneFlow::DefaultTransition(LobbycraftManager::MainMenuScene()); }

void RematchManager::OnPlayerLeftRoom(const engine::RoomPlayer& player) {
    engine::Log::Info("rematch: " + player.nickname + " left");
    OnOpponentLeft.Invoke();
}

}  // namespace swingshot

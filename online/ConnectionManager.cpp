/*
 * Brings up the room service connection at scene start and checks it once after a resume. The
 * service callbacks only log, so a drop while the app stays in front starts no reconnect here.
 */
#include "online/ConnectionManager.h"

#include "engine/core/Log.h"
#include "engine/net/RoomService.h"
#include "online/LobbycraftManager.h"

namespace swingshot {

void ConnectionManager::Start() {
    engine::RoomService& r = rooms();
    if (r.offlineMode()) r.SetOfflineMode(false);
    if (!r.IsConnected()) {
        r.ConnectUsingSettings();
        r.SetGameVersion(LobbycraftManager::Require().gameVersion);
    }
    // Reached with an existing connection too, so a room joined before this scene is left.
    if (r.InRoom()) r.LeaveRoom(true);
}

void ConnectionManager::OnApplicationPause(bool paused) {
    if (paused) {
        engine::Log::Info("connection: app paused");
        return;
    }
    engine::Log::Info(std::string("connection: app resumed, state ") + engine::ToString(rooms().State()));
    Invoke("CheckConnectedAndReconnect", 0.5f, [this] { CheckConnectedAndReconnect(); });
}

void ConnectionManager::CheckConnectedAndReconnect() {
    // The state is read when the delayed call runs, so a connection that came back within the half
    // second is kept.
    if (rooms().IsConnected()) return;
    engine::Log::Info("connection: not connected after the resume; connecting");
    rooms().ConnectUsingSettings();
}

void ConnectionManager::OnConnectedToMaster() { engine::Log::Info("connection: connected to the master server"); }

void ConnectionManager::OnDisconnected(engine::DisconnectCause cause) {
    engine::Log::Warning(std::string("connection: disconnected: ") + engine::ToString(cause));
}

}  // namespace swingshot

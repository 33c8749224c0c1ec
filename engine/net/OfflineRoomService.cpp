#include "engine/net/OfflineRoomService.h"

#include "engine/core/Log.h"

namespace engine {

OfflineRoomService::OfflineRoomService(RoomServiceSettings settings) : RoomServiceBase(std::move(settings)) {}

bool OfflineRoomService::OnlineConnect(const RoomServiceSettings& settings) {
    // The attempt starts and fails the way a network failure would, so callers see *disconnected*.
    Log::Warning("room service: no network client in this build; region '" + settings.EffectiveRegion() +
                 "' is unreachable");
    NotifyListeners([](RoomServiceListener& l) { l.OnDisconnected(DisconnectCause::NoServerConfigured); });
    Flush();
    return true;
}

std::unique_ptr<RoomService> MakeOfflineRoomService() { return std::make_unique<OfflineRoomService>(); }

}  // namespace engine

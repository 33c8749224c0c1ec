/*
 * Only ever turns offline mode on; a false flag leaves the service's mode as it was.
 */
#include "online/OfflineModeManager.h"

#include "engine/loop/Engine.h"
#include "engine/net/RoomService.h"

namespace swingshot {

void OfflineModeManager::Start() {
    if (offlineOnly) engine::Engine::Current().roomService().SetOfflineMode(true);
}

}  // namespace swingshot

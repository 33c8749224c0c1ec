/*
 * Passes haptic requests to the running engine's PlatformModule; with no engine or no such module,
 * Play does nothing and DeviceCount gives 0.
 */
#include "engine/loop/Engine.h"
#include "engine/platform/HapticImpact.h"
#include "engine/platform/PlatformModule.h"

namespace engine {

void Haptics::Play(HapticImpact impact) {
    if (!Engine::HasCurrent()) return;
    if (auto* p = Engine::Current().GetModule<PlatformModule>()) p->Rumble(impact);
}

int Haptics::DeviceCount() {
    if (!Engine::HasCurrent()) return 0;
    auto* p = Engine::Current().GetModule<PlatformModule>();
    return p ? p->rumbleDeviceCount() : 0;
}

}  // namespace engine

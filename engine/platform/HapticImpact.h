#pragma once

namespace engine {

/// Strength of a short vibration.
enum class HapticImpact { Light, Medium, Heavy };

/// Short vibrations on the devices that can play them (rumble-capable game controllers and
/// haptic devices). Without a window or a device, nothing happens.
struct Haptics {
    /// Plays one impact on every open device.
    static void Play(HapticImpact impact);
    /// Number of devices that would vibrate.
    static int DeviceCount();
};

}  // namespace engine

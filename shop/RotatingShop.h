#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "shop/LocalClock.h"
#include "shop/RotatingShopGroup.h"

namespace engine {
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

class ShopButton;

/// Whole periods of `rotateHours` from `start` to `now` on the wall clock: whole hours rounded
/// down, divided rounding down (so a time before the start counts back: −1 in the period just
/// before it); 0 when `rotateHours` is not positive.
long long RotationsSince(const LocalDateTime& start, const LocalDateTime& now, int rotateHours);
/// The group on show after `rotations` periods among `groups` (never negative).
int GroupIndex(long long rotations, int groups);
/// "hh:mm:ss" of a remaining time in seconds, whole days left out.
std::string CountdownText(long long remainingSeconds);

/// The shop section whose offer changes on a fixed clock: the group on show follows only from
/// the whole periods since `startDatetime`, so nothing is stored to know it. Builds one shop
/// button per item of the current group, shows "New items in " hh:mm:ss until the next change and
/// rebuilds itself when the countdown runs out.
class RotatingShop : public engine::Component {
public:
    /// Makes the button of one item at `slot` (0, 1, …) under the rotating shop's object.
    using ButtonTemplate = std::function<ShopButton&(engine::Transform& parent, int slot)>;
    static constexpr const char* playerPrefConst = "rotating-shop-time";

    /// The offers, in rotation order. Scene data; an empty list is a scene error.
    std::vector<RotatingShopGroup> rotatingShopGroups;
    /// Length of a period, hours.
    int rotateHours = 24;
    /// Prefix of the preference key. Scene data.
    std::string id;
    engine::TextLabel* timerText = nullptr;
    ButtonTemplate buttonTemplate;
    /// The start of the first period, a local date at midnight.
    std::string startDatetime = "Jan 1, 2021";
    /// Where the shop reads the time (tests and runs with a moved clock replace it).
    std::function<LocalDateTime()> clock = ShopClock::LocalNow;

    /// Builds the current group. Throws std::logic_error for an empty group list, an unreadable
    /// start date or a missing button template.
    void Start() override;
    void Update() override;

    /// Builds the buttons of the current group, replacing those shown.
    void Spawn();
    /// Spawn, then Save.
    void Rotate();
    /// Writes the end of the current period under id + "rotating-shop-time".
    void Save();
    long long GetNumRotations() const;
    void CalcNextRotateTime();
    void SetIdx();

    int rotateIdx() const { return rotateIdx_; }
    /// When the current group ends, local wall clock.
    const LocalDateTime& nextRotateTime() const { return nextRotateTime_; }
    /// The buttons built for the current group.
    std::vector<ShopButton*> spawnedButtons() const;

private:
    LocalDateTime StartDate() const;

    int rotateIdx_ = 0;
    LocalDateTime nextRotateTime_;
    std::vector<engine::Ref<engine::GameObject>> spawned_;
};

}  // namespace swingshot

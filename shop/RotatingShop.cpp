/*
 * Offers one group of shop items at a time and moves to the next group after a fixed number of
 * hours. The group and the end of its period are both worked out from the start date and the
 * clock, not from a stored counter. Start checks the setup and spawns the first buttons; Update
 * then runs the countdown and calls Rotate once the end has passed. Spawn must set the time and
 * index before it builds buttons.
 */
#include "shop/RotatingShop.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "shop/ShopButton.h"

namespace swingshot {

long long RotationsSince(const LocalDateTime& start, const LocalDateTime& now, int rotateHours) {
    // A period of zero or less counts as no rotation, so the division below never gets such a
    // divisor.
    if (rotateHours <= 0) return 0;
    const long long hours = FloorDiv(WallSeconds(now) - WallSeconds(start), 3600);
    // With 24-hour periods, 50 hours after the start gives 2, and one hour before it gives -1.
    return FloorDiv(hours, rotateHours);
}

int GroupIndex(long long rotations, int groups) {
    if (groups <= 0) throw std::logic_error("the rotating shop has no groups");
    const long long r = rotations % groups;
    // The remainder keeps the sign of rotations, so with three groups -1 is moved up to 2.
    return static_cast<int>(r < 0 ? r + groups : r);
}

std::string CountdownText(long long remainingSeconds) {
    const long long s = remainingSeconds < 0 ? 0 : remainingSeconds;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (s / 3600) % 24, (s / 60) % 60, s % 60);
    return buf;
}

LocalDateTime RotatingShop::StartDate() const {
    const auto start = ParseDate(startDatetime);
    // The text is parsed on every call, so a bad date surfaces as soon as a period is worked out.
    if (!start) throw std::logic_error("RotatingShop " + id + ": the start date '" + startDatetime + "' is not a date");
    return *start;
}

void RotatingShop::Start() {
    if (rotatingShopGroups.empty()) throw std::logic_error("RotatingShop " + id + " has no groups");
    if (!buttonTemplate) throw std::logic_error("RotatingShop " + id + " has no button template");
    Spawn();
}

long long RotatingShop::GetNumRotations() const { return RotationsSince(StartDate(), clock(), rotateHours); }

void RotatingShop::SetIdx() { rotateIdx_ = GroupIndex(GetNumRotations(), static_cast<int>(rotatingShopGroups.size())); }

void RotatingShop::CalcNextRotateTime() {
    const long long periods = GetNumRotations();
    // This is the end of the current period: after 2 full periods of 24 hours, it lies 72 hours
    // past the start.
    nextRotateTime_ = FromWallSeconds(WallSeconds(StartDate()) + (periods * rotateHours + rotateHours) * 3600LL);
}

void RotatingShop::Spawn() {
    CalcNextRotateTime();
    SetIdx();
    for (auto& ref : spawned_) {
        // A button's object may already be gone, in which case Get gives null and there is nothing
        // to destroy.
        if (engine::GameObject* o = ref.Get()) engine::Destroy(o);
    }
    spawned_.clear();
    int slot = 0;
    for (ShopItem* item : rotatingShopGroups.at(static_cast<size_t>(rotateIdx_)).shopItems) {
        ShopButton& button = buttonTemplate(transform(), slot++);
        button.initAtRuntime = true;
        button.shopItem = item;
        // Setup runs only after the button has its item and its runtime flag.
        button.Setup();
        spawned_.emplace_back(&button.gameObject());
    }
    engine::Log::Info("rotating shop " + id + ": group " + std::to_string(rotateIdx_) + " until " +
                      FormatDateTime(nextRotateTime_));
}

void RotatingShop::Rotate() {
    Spawn();
    Save();
}

// The shop's id leads the key, so shops with different ids keep separate entries.
void RotatingShop::Save() { engine::PlayerPrefs::SetString(id + playerPrefConst, FormatDateTime(nextRotateTime_)); }

void RotatingShop::Update() {
    const long long remaining = WallSeconds(nextRotateTime_) - WallSeconds(clock());
    // At exactly zero the timer still shows 00:00:00. After a jump over several periods one
    // rotation is enough, because Spawn works from the start date.
    if (remaining < 0) {
        engine::Log::Info("should rotate shop:" + std::to_string(remaining));
        Rotate();
        return;
    }
    if (timerText) timerText->SetText("New items in " + CountdownText(remaining));
}

std::vector<ShopButton*> RotatingShop::spawnedButtons() const {
    std::vector<ShopButton*> out;
    for (const auto& ref : spawned_) {
        // Buttons already marked for destruction are left out, so callers get the current offer
        // only.
        if (engine::GameObject* o = ref.Get(); o && !o->destroyPending()) {
            if (auto* b = o->GetComponent<ShopButton>()) out.push_back(b);
        }
    }
    return out;
}

}  // namespace swingshot

/*
 * Turns a ring of figures in fixed ticks of real time, driven by a queue of timed finger events.
 * Callers queue presses, turns and releases during a frame's updates; LateUpdate then moves the
 * clock on and runs the ticks that have come due. A tick takes in the events up to its end,
 * updates the smoothed spin and the colours, then lets the ring auto-rotate or coast into place.
 * Angle changes go through SetAngle, which keeps angle_ and the transform in step.
 */
#include "shop/ScrollRing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "kit/ColorHelpers.h"
#include "shop/ScrollRingItem.h"

namespace swingshot {

namespace {
// How much of a tick's turn the spin keeps, and what it keeps of itself.
constexpr float kTouchSpeedBlend = 0.1f;
constexpr float kCoastKeep = 0.9f;
// The ring pulls towards the nearest place by this fraction a tick, less its spin: it snaps only
// once the spin has nearly stopped.
constexpr float kSnapFraction = 0.2f;
// The idle rotation loses 4% of its speed a tick and ends below 0.4 degrees a tick: from 10 it
// runs for 79 ticks, about 1.3 s.
constexpr float kAutoRotateKeep = 0.96f;
constexpr float kAutoRotateStop = 0.4f;
constexpr float kShowRise = 5.0f;
constexpr float kShowSeconds = 0.5f;
// Tick edges and event times meet on floating clocks; this much is the same instant.
constexpr double kSameInstant = 1e-7;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// The same angle taken the shorter way round: 350 becomes 530, wraps to 170 and gives -10.
float Wrap180(float degrees) {
    const float d = Wrap360(degrees + 180.0f) - 180.0f;
    return d;
}
}  // namespace

void ScrollRing::Start() {
    TakeStartingPosition();
}

// Recorded once: the guard keeps a later call from taking the risen place for the hidden one. Show
// and Hide call it too, in case they run before Start.
void ScrollRing::TakeStartingPosition() {
    if (placed_) return;
    placed_ = true;
    startingPosition_ = transform().position();
}

engine::Vec3 ScrollRing::startingPosition() const {
    return placed_ ? startingPosition_ : transform().position();
}

void ScrollRing::LateUpdate() {
    TakeStartingPosition();
    clock_ += engine::Time::unscaledDeltaTime();
    // The small addend lets a clock sum that falls a hair short of a tick's edge still count as
    // that tick. A frame of 0.2 s makes 12 ticks due.
    const auto due = static_cast<long long>(std::floor(clock_ / kTickSeconds + 1e-6));
    while (ticks_ < due) {
        ++ticks_;
        Tick(static_cast<double>(ticks_) * kTickSeconds);
    }
}

void ScrollRing::FixedUpdate() {
    for (size_t i = 0; i < items_.size(); ++i) lastPositions_[i] = items_[i]->transform().position();
}

void ScrollRing::Queue(Pending::Kind kind, double age, float amount) {
    // Called during this frame's updates, before LateUpdate moves the clock to the frame's end.
    const double frameEnd = clock_ + engine::Time::unscaledDeltaTime();
    // An event is held within the current frame: with the clock at 1.00 and a frame of 0.05 s, an
    // age of 0.02 lands at 1.03, and an age of 0.2 at 1.00.
    const double at = std::clamp(frameEnd - std::max(0.0, age), clock_, frameEnd);
    pending_.push_back({kind, at, amount});
}

void ScrollRing::Scroll(float amount, double age) { Queue(Pending::Turn, age, amount); }
void ScrollRing::StartedTouching(double age) { Queue(Pending::Press, age, 0); }
void ScrollRing::StoppedTouching(double age) { Queue(Pending::Release, age, 0); }

void ScrollRing::Tick(double tickEnd) {
    // A finger on the ring at any time of the tick steers the spin, standing still included.
    bool handled = touching_;
    float turned = 0;
    ApplyInput(tickEnd, handled, turned);
    // A steady 10 degrees a tick brings the spin from 0 to 1, 1.9, then 2.71. A finger held still
    // feeds in 0, so the spin fades under it.
    if (handled) lastTouchSpeed_ = kTouchSpeedBlend * turned + (1 - kTouchSpeedBlend) * lastTouchSpeed_;
    UpdateColors();
    if (!touched_) {
        SetAngle(angle_ + autoRotateSpeed);
        autoRotateSpeed *= kAutoRotateKeep;
        if (std::abs(autoRotateSpeed) < kAutoRotateStop) {
            autoRotateSpeed = 0;
            touched_ = true;
        }
    }
    // Not an else: with no finger down, the tick that ends the auto-rotation already coasts.
    if (touched_ && !touching_) Coast();
}

// Takes events in queue order and stops at the first one past the tick's end; the rest wait. A
// press sets handled even when its release follows in the same tick, so a short flick still feeds
// the spin.
void ScrollRing::ApplyInput(double tickEnd, bool& handled, float& turned) {
    size_t used = 0;
    for (; used < pending_.size() && pending_[used].at <= tickEnd + kSameInstant; ++used) {
        const Pending& p = pending_[used];
        switch (p.kind) {
            case Pending::Press:
                touched_ = touching_ = true;
                autoRotateSpeed = 0;
                handled = true;
                break;
            case Pending::Turn:
                SetAngle(angle_ + p.amount);
                turned += p.amount;
                break;
            case Pending::Release: touching_ = false; break;
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
}

void ScrollRing::Coast() {
    SetAngle(angle_ + lastTouchSpeed_);
    lastTouchSpeed_ *= kCoastKeep;
    const ScrollRingItem* closest = GetClosestItem();
    if (!closest) return;
    // At a spin of 0.05 the pull is 0.15, so a ring 10 degrees off its place turns 1.5 degrees
    // this tick.
    const float pull = std::max(0.0f, kSnapFraction - std::abs(lastTouchSpeed_));
    SetAngle(angle_ + pull * Wrap180(TargetAngleOf(*closest) - angle_));
}

// The ring angle that brings the item to the front. It reads the local position, which stays put
// as the ring turns: for an item placed at 60 degrees atan2 gives -30, and adding 90 gives 60
// back.
float ScrollRing::TargetAngleOf(const ScrollRingItem& item) const {
    const engine::Vec3 p = item.transform().localPosition();
    return std::atan2(p.z, p.x) * engine::kRad2Deg + 90.0f;
}

// touched_ also becomes true when the auto-rotation ends, so this is false until then. Events
// still queued count as motion.
bool ScrollRing::Settled() const {
    const ScrollRingItem* closest = GetClosestItem();
    return closest && touched_ && !touching_ && pending_.empty() && std::abs(lastTouchSpeed_) < 0.01f &&
           std::abs(Wrap180(TargetAngleOf(*closest) - angle_)) < 0.1f;
}

void ScrollRing::UpdateColors() {
    if (ringMaterial) {
        const engine::Color high = ColorHelpers::HsvToColor(angle_ + 0.5f, 0.3f, 1.0f);
        ringMaterial->SetColor("_ColorHigh", high);
        // Our lit shader draws the main colour: the band shows the same tint.
        ringMaterial->SetColor(engine::Material::ColorProperty(), high);
    }
    if (ring2Material) {
        ring2Material->SetColor(engine::Material::ColorProperty(), ColorHelpers::HsvToColor(angle_ + 0.5f, 0.5f, 0.65f));
    }
}

void ScrollRing::SetAngle(float degrees) {
    angle_ = Wrap360(degrees);
    transform().SetLocalEulerAngles(engine::Vec3(0, angle_, 0));
}

// The item count picks the place: with a spacing of 30 and a radius of 0.9 the third item stands
// at 60 degrees, x 0.78, z -0.45. The ring keeps a bare pointer, so the item must live until
// Reset.
void ScrollRing::AddItem(ScrollRingItem& item) {
    const float a = angleSpacing * static_cast<float>(items_.size()) * engine::kDeg2Rad;
    item.transform().SetParent(&transform(), false);
    item.transform().SetLocalPosition(engine::Vec3(radius * std::sin(a), itemHeight, -radius * std::cos(a)));
    items_.push_back(&item);
    lastPositions_.push_back(item.transform().position());
}

void ScrollRing::Reset() {
    for (ScrollRingItem* item : items_) engine::Destroy(&item->gameObject());
    items_.clear();
    lastPositions_.clear();
    SetAngle(0);
}

ScrollRingItem* ScrollRing::GetItem(int index) const {
    return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index)] : nullptr;
}

ScrollRingItem* ScrollRing::GetClosestItem() const {
    ScrollRingItem* best = nullptr;
    float bestZ = 0;
    for (ScrollRingItem* item : items_) {
        const float z = item->transform().position().z;
        if (!best || z < bestZ) {
            best = item;
            bestZ = z;
        }
    }
    return best;
}

int ScrollRing::GetClosestItemIndex() const {
    const ScrollRingItem* closest = GetClosestItem();
    return closest ? closest->itemIndex : 0;
}

engine::Vec3 ScrollRing::GetItemPosition(int index) const {
    const ScrollRingItem* item = GetItem(index);
    return item ? item->transform().position() : engine::Vec3(0);
}

engine::Vec3 ScrollRing::GetLastItemPosition(int index) const {
    return GetItem(index) ? lastPositions_[static_cast<size_t>(index)] : engine::Vec3(0);
}

void ScrollRing::Show() {
    TakeStartingPosition();
    // The running move is stopped first so that two tweens do not steer the ring at once. The goal
    // is measured from the hidden place, so a repeated Show rises no higher.
    engine::Tweens::Kill(&gameObject());
    engine::Tweens::Move(transform(), startingPosition_ + engine::Vec3(0, kShowRise, 0), kShowSeconds)
        ->SetEase(engine::Ease::OutBack);
}

void ScrollRing::Hide() {
    TakeStartingPosition();
    engine::Tweens::Kill(&gameObject());
    engine::Tweens::Move(transform(), startingPosition_, kShowSeconds)->SetEase(engine::Ease::OutExpo);
}

void ScrollRing::ShowInstant() {
    TakeStartingPosition();
    engine::Tweens::Kill(&gameObject());
    transform().SetPosition(startingPosition_ + engine::Vec3(0, kShowRise, 0));
}

void ScrollRing::HideInstant() {
    TakeStartingPosition();
    engine::Tweens::Kill(&gameObject());
    transform().SetPosition(startingPosition_);
}

void ScrollRing::DelayedShow(float delay) {
    Invoke("Show", delay, [this] { Show(); });
}

void ScrollRing::SetStartingItemIndex(int) {}

}  // namespace swingshot

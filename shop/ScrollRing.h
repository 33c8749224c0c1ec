#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
}

namespace swingshot {

class ScrollRingItem;

/// A carousel of figures standing on a ring that turns about its vertical axis: a finger spins
/// it, it coasts, and it settles with the nearest figure in front (the one with the smallest
/// world z, where the screen's camera stands).
///
/// Motion runs in ticks of 1/60 s of real time, whatever the frame rate: a gesture's events are
/// handed in with their age, land in the tick in which they happened, and the ring turns the same
/// at 5 frames a second as at 60. Angles are degrees, speeds degrees per tick. A positive scroll
/// turns the ring about +y, which carries the front figure to the screen's right as the camera
/// in front sees it.
class ScrollRing : public engine::Component {
public:
    /// Length of one motion tick, seconds of real time.
    static constexpr double kTickSeconds = 1.0 / 60.0;

    /// Recoloured by the ring's angle ("_ColorHigh" and the main colour). Optional scene data.
    std::shared_ptr<engine::Material> ringMaterial, ring2Material;
    /// Degrees between neighbouring items. Scene data.
    float angleSpacing = 30;
    /// Distance of the items from the axis and their height above the ring, metres. Scene data.
    float radius = 0.9f;
    float itemHeight = 1.0f;
    /// Spin speed of the idle auto-rotation (0: the ring settles at once).
    float autoRotateSpeed = 0;

    /// Takes the ring's position as its hidden place (when not taken before).
    void Start() override;
    /// Runs the motion ticks that have come due this frame.
    void LateUpdate() override;
    /// Remembers each item's world position.
    void FixedUpdate() override;

    /// Makes `item`'s figure a child of the ring at the next place round it and appends it.
    void AddItem(ScrollRingItem& item);
    /// Destroys every item's figure (end of frame), empties the ring and turns it back to 0.
    void Reset();
    /// Turns the ring by `amount` degrees, `age` seconds before the end of this frame.
    void Scroll(float amount, double age = 0);
    /// A finger went down on the ring / came up, `age` seconds before the end of this frame.
    void StartedTouching(double age = 0);
    void StoppedTouching(double age = 0);

    const std::vector<ScrollRingItem*>& GetItems() const { return items_; }
    /// Null for an index outside the ring.
    ScrollRingItem* GetItem(int index) const;
    /// The item in front (smallest world z, the first on ties); null on an empty ring.
    ScrollRingItem* GetClosestItem() const;
    /// Its itemIndex, 0 on an empty ring.
    int GetClosestItemIndex() const;
    /// World position now / at the last physics step; zero for an index outside the ring.
    engine::Vec3 GetItemPosition(int index) const;
    engine::Vec3 GetLastItemPosition(int index) const;

    /// Rises 5 m above the hidden place over 0.5 s (OutBack) / sinks back over 0.5 s (OutExpo).
    void Show();
    void Hide();
    /// The same at once.
    void ShowInstant();
    void HideInstant();
    /// Show() after `delay` seconds of game time.
    void DelayedShow(float delay);
    /// Accepted and ignored: the ring always starts with its first item in front.
    void SetStartingItemIndex(int itemIndex);

    /// Degrees about +y.
    float angle() const { return angle_; }
    /// Smoothed spin, degrees per tick.
    float lastTouchSpeed() const { return lastTouchSpeed_; }
    bool touched() const { return touched_; }
    bool touching() const { return touching_; }
    /// Not touched, no spin left and the front item within a tenth of a degree of its place.
    bool Settled() const;
    /// The hidden place.
    engine::Vec3 startingPosition() const;

private:
    struct Pending {
        enum Kind { Press, Turn, Release } kind;
        double at;  // seconds on the ring's clock
        float amount;
    };
    void Queue(Pending::Kind kind, double age, float amount);
    void Tick(double tickEnd);
    void ApplyInput(double tickEnd, bool& handled, float& turned);
    void Coast();
    void UpdateColors();
    void SetAngle(float degrees);
    float TargetAngleOf(const ScrollRingItem& item) const;
    void TakeStartingPosition();

    std::vector<ScrollRingItem*> items_;
    std::vector<engine::Vec3> lastPositions_;
    std::vector<Pending> pending_;
    bool touched_ = false, touching_ = false;
    float lastTouchSpeed_ = 0;
    float angle_ = 0;
    double clock_ = 0;       // real seconds since the ring's first frame
    long long ticks_ = 0;    // ticks run
    bool placed_ = false;
    engine::Vec3 startingPosition_{0};
};

}  // namespace swingshot

#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class MeshRenderer;
class TextLabel;
class TrailRenderer;
}  // namespace engine

namespace swingshot {

/// What a chest gives with one opening, as it flies out: to a first point where it is shown
/// (and credited), then into its place in the grid of landed items. Subclasses say what crediting
/// gives. The flight runs on game time.
class ChestItem : public engine::Component {
public:
    /// Called when the item has landed in the grid.
    using OnMovedTo = std::function<void()>;

    OnMovedTo onMovedToHandler;
    /// Its start width follows the item's scale. Scene data.
    engine::TrailRenderer* trailRenderer = nullptr;
    /// The picture of a card item. Scene data.
    engine::MeshRenderer* backgroundImage = nullptr;
    /// "x" and the count. Scene data.
    engine::TextLabel* countText = nullptr;
    /// Landing place in the grid.
    engine::Vec3 moveToEnd{0};

    /// Flies to `moveToFirst` (0.7 s: x InExpo, y and z Linear, growing in with InElastic), swells
    /// to 1.2 and is credited there, then after 0.3 s flies to `moveToEnd` (0.5 s InExpo) while
    /// settling to 0.9, and calls `handler` on landing.
    void ShowAndMoveTo(const engine::Vec3& moveToFirst, const engine::Vec3& moveToEnd, OnMovedTo handler);
    /// The count shown and given.
    void SetCount(int32_t count);
    /// After `delay` s (or on landing, if later), drops 7 units over 0.5 s (InExpo): the grid takes
    /// the chest's place.
    void DelayedMoveDown(float delay);

    int32_t count() const { return count_; }
    /// Whether the flight has credited the item (it does so exactly once).
    bool credited() const { return credited_; }
    /// Whether the item has landed in the grid.
    bool landed() const { return landed_; }

    /// What the item gives, for the log ("coins x120").
    virtual std::string Describe() const;

    void LateUpdate() override;

protected:
    /// Gives what the item shows; called once, by the flight.
    virtual void AddCount() {}

    int32_t count_ = 0;

private:
    void ArrivedFirst();
    void MoveToEnd();
    void MoveDown();

    bool credited_ = false;
    bool dropOnLanding_ = false;
    bool landed_ = false;
};

}  // namespace swingshot

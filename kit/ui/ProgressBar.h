#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "kit/ui/Layout.h"

namespace engine {
class Image;
}

namespace swingshot::ui {

/// A rounded track with a fill from the left: a power meter, a level's progress, a download.
class ProgressBar : public engine::Component {
public:
    /// A bar laid out by `place`, empty (value 0).
    static ProgressBar& Build(engine::Transform& parent, std::string name, const Place& place,
                              engine::Color track, engine::Color fill);

    /// Shows `share`, kept to 0…1 (a reward past its goal shows full); throws
    /// std::invalid_argument for a value that is not a number.
    void SetValue(float share);
    float value() const { return value_; }
    engine::Image& fill() const { return *fill_; }

private:
    engine::Image* fill_ = nullptr;
    float value_ = 0;
};

}  // namespace swingshot::ui

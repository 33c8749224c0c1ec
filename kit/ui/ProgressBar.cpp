/*
 * Builds a rounded track with an equally rounded fill image stretched over it, then turns a share
 * into that image's horizontal fill amount. Building ends by setting 0, which needs the fill
 * pointer already stored.
 */
#include "kit/ui/ProgressBar.h"

#include <cmath>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "kit/ui/Widgets.h"

namespace swingshot::ui {

ProgressBar& ProgressBar::Build(engine::Transform& parent, std::string name, const Place& place,
                                engine::Color track, engine::Color fill) {
    engine::GameObject& bar = Rect(parent, std::move(name), place);
    const float radius = place.size.y * 0.5f;
    Panel(bar, track, radius);
    engine::GameObject& fillObject = Fill(bar.transform(), "Fill");
    ProgressBar& p = bar.AddComponent<ProgressBar>();
    p.fill_ = &Panel(fillObject, fill, radius);
    p.fill_->fillMethod = engine::FillMethod::Horizontal;
    p.SetValue(0);
    return p;
}

void ProgressBar::SetValue(float share) {
    // A NaN fails both comparisons in std::clamp and would come out unchanged, so it is refused
    // first.
    if (std::isnan(share))
        throw std::invalid_argument("ProgressBar '" + gameObject().name + "': value is not a number");
    value_ = std::clamp(share, 0.0f, 1.0f);
    fill_->fillAmount = value_;
}

}  // namespace swingshot::ui

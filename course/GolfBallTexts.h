#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

class GolfBall;
struct ShotScore;

/// The floating texts of a GolfBall on the same object: "+points" over a scored shot, "X2" when it
/// counts twice, and a praise word when the bonus score passes 5, 10, 15 or 20.
class GolfBallTexts : public engine::Component {
public:
    /// Praise colours: GREAT, SUPER, AMAZING and INSANITY (at least 3). Scene data.
    std::vector<engine::Color> textColors;

    void Awake() override;
    void OnDestroy() override;

    /// The praise word for a bonus score going from `before` to `now`, with its colour index;
    /// null when no threshold was passed.
    static const char* Praise(int before, int now, size_t* colorIndex);

private:
    void ShowScore(const ShotScore& score);
    void ShowPraise(int before, int now);

    GolfBall* ball_ = nullptr;
    uint64_t scored_ = 0, bonus_ = 0;
};

}  // namespace swingshot

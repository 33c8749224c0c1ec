#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "kit/BotTuning.h"

namespace swingshot {

class PlayerController;

/// The brain of a computer golfer, on the golfer's object: while the golfer idles it starts an
/// aim and picks its moment, while it aims it picks a pin, shows a wandering aim and at that
/// moment shoots with the error of its difficulty. Its PlayerController runs it every frame when
/// `isBot` is set, right after its own step.
class BotGolfer : public engine::Component {
public:
    /// The bot's numbers. Scene data (the game scene sets the content's; tests keep the defaults).
    BotTuning tuning;

    /// Sets the difficulty for a player with `wins` matches won (one random draw). Called by the
    /// golfer before its first frame, for every golfer.
    void ChooseDifficulty(int wins);
    /// One frame of bot logic.
    void UpdateBot();
    /// Starts an aim and resets the aim noise.
    void BotAim();
    /// The 45° launch velocity from the golfer to `shotPoint` (LaunchVelocity45 under the world's
    /// gravity).
    engine::Vec3 SetShotPoint(const engine::Vec3& shotPoint) const;

    /// Skill in [0.45, 0.88]; higher is more accurate.
    float botDifficulty() const { return botDifficulty_; }
    void SetDifficulty(float difficulty) { botDifficulty_ = difficulty; }
    /// Game clock (s) at which the bot shoots.
    float botShootTime() const { return botShootTime_; }
    void SetShootTime(float time) { botShootTime_ = time; }
    /// The chosen pin and the velocity that reaches it without error; zero when none is chosen.
    engine::Vec3 pinPosition() const { return pinPosition_; }
    engine::Vec3 selectedPerfectShotVelocity() const { return selectedPerfectShotVelocity_; }
    /// Chooses a target by hand (a pin and the velocity that reaches it).
    void SetTarget(const engine::Vec3& pin, const engine::Vec3& perfectVelocity);

private:
    PlayerController& golfer() const;
    void ChooseTarget();
    void ShowWanderingAim();
    void BotShoot();

    mutable PlayerController* golfer_ = nullptr;
    float botDifficulty_ = 0.5f;
    float botShootTime_ = 0;
    engine::Vec3 botShotOffset_{0};
    engine::Vec3 botShotOffsetDeriv_{0};
    engine::Vec3 selectedPerfectShotVelocity_{0};
    engine::Vec3 pinPosition_{0};
};

}  // namespace swingshot

/*
 * Turns the ball's score and bonus events into floating texts. Awake subscribes to both events and
 * OnDestroy unsubscribes with the stored ids, which matters because the callbacks capture this
 * object. A scored shot is shown either through the room's spawner or through the local effects,
 * not both. A bonus shows at most one praise word, and only through the local effects.
 */
#include "course/GolfBallTexts.h"

#include <stdexcept>
#include <string>

#include "course/EffectsManager.h"
#include "course/GolfBall.h"
#include "course/TextSpawner.h"
#include "engine/scene/GameObject.h"
#include "kit/Colors.h"

namespace swingshot {

void GolfBallTexts::Awake() {
    ball_ = GetComponent<GolfBall>();
    if (!ball_) throw std::logic_error("ball texts '" + gameObject().name + "' have no GolfBall");
    scored_ = ball_->OnShotScored.Subscribe([this](const ShotScore& s) { ShowScore(s); });
    bonus_ = ball_->OnBonus.Subscribe([this](int before, int now) { ShowPraise(before, now); });
}

void GolfBallTexts::OnDestroy() {
    // The pointer is null when Awake has not found a ball, and then there are no subscriptions to
    // remove.
    if (!ball_) return;
    ball_->OnShotScored.Unsubscribe(scored_);
    ball_->OnBonus.Unsubscribe(bonus_);
}

void GolfBallTexts::ShowScore(const ShotScore& s) {
    // In an online match the player's own points go through the spawner, so the opponent sees them too.
    if (TextSpawner* spawner = TextSpawner::Instance; s.main && spawner && spawner->SendsToRoom()) {
        spawner->Spawn(s.position + engine::Vec3(0, 1.5f, 0), 0.5f, "+" + std::to_string(s.points), s.color,
                       engine::Color::Black(), s.position + engine::Vec3(0, 4, 0), 1.5f, 0);
        // The first text carries the undoubled points: a 25-point shot in a combo reads "+25" with
        // a separate "X2", not "+50".
        if (s.doubled) {
            spawner->Spawn(s.position, 0.3f, "X2", s.color, engine::Color::Black(), s.position + engine::Vec3(0, 2.5f, 0),
                           1.5f, 0);
        }
        return;
    }
    // Reached for balls that are not the local player's, and for the local one when no spawner
    // sends to a room.
    EffectsManager* effects = EffectsManager::Instance;
    if (!effects) return;
    effects->SpawnFloatingText(s.position + engine::Vec3(0, 1.5f, 0), engine::Vec3(s.main ? 0.5f : 0.4f),
                               "+" + std::to_string(s.points), s.color, engine::Color::Black(),
                               s.position + engine::Vec3(0, 4, 0), 1.5f, s.main);
    if (s.doubled) {
        effects->SpawnFloatingText(s.position, engine::Vec3(0.3f), "X2", s.color, engine::Color::Black(),
                                   s.position + engine::Vec3(0, 2.5f, 0), 1.5f, false);
    }
}

// The colour index is written only when a word is returned, so the caller sets its own starting
// value.
const char* GolfBallTexts::Praise(int before, int now, size_t* colorIndex) {
    struct Step {
        int at;
        const char* word;
        size_t color;
    };
    // Highest first: one bonus passing several thresholds shows the highest word.
    static constexpr Step kSteps[] = {{20, "INSANITY", 2}, {15, "AMAZING", 2}, {10, "SUPER", 1}, {5, "GREAT", 0}};
    for (const Step& step : kSteps) {
        // The threshold must be crossed by this very bonus. Going from 4 to 12 fails at 20 and 15,
        // then returns SUPER at 10 without reaching GREAT; going from 12 to 14 returns null, so a
        // word is not repeated while the score stays above its threshold.
        if (now >= step.at && before < step.at) {
            *colorIndex = step.color;
            return step.word;
        }
    }
    return nullptr;
}

void GolfBallTexts::ShowPraise(int before, int now) {
    size_t colorIndex = 0;
    const char* praise = Praise(before, now, &colorIndex);
    if (!praise || !EffectsManager::Instance) return;
    // Only the index in use is tested, so a list of two colours still serves GREAT and SUPER and
    // throws once AMAZING or INSANITY is due.
    if (colorIndex >= textColors.size())
        throw std::logic_error("ball '" + gameObject().name + "' needs three praise colours");
    const engine::Color color = textColors[colorIndex];
    const engine::Vec3 p = ball_->transform().position();
    // Moves both text positions 2 units towards negative z from the ball.
    const engine::Vec3 back(0, 0, -1);
    EffectsManager::Instance->SpawnFloatingText(p + engine::Vec3(0, 1.5f, 0) + 2.0f * back, engine::Vec3(0.25f), praise,
                                                color, Colors::GetColorAdjustedValue(color, 0.4f),
                                                p + engine::Vec3(0, 3.5f, 0) + 2.0f * back, 0.5f, false);
}

}  // namespace swingshot

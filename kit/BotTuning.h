#pragma once

namespace swingshot {

/// The computer golfer's numbers, read from assets/bot.json (the defaults here are that file's
/// values, for golfers built without content).
struct BotTuning {
    /// Difficulty = clamp(clamp(base + perWin × wins, base, baseMax) + draw in ±jitter, min, max).
    struct Difficulty {
        float base = 0.55f, perWin = 0.08f, baseMax = 0.8f, jitter = 0.08f, min = 0.45f, max = 0.88f;
    };
    /// The aim shown while the bot thinks, and how far short of the pin it aims.
    struct Aim {
        /// Metres short of the pin, along the line from the golfer.
        float pinBackoff = 4;
        /// Share of the target velocity blended into the shown aim per frame.
        float blend = 0.05f;
        /// Smallest vertical (and forward) speed of the shown aim.
        float minSpeed = 0.1f;
        /// Per-frame decay of the wandering offset and its rate.
        float wanderDecay = 0.95f;
        /// Push on the wander's rate per frame and second left of `wanderSeconds`.
        float wanderPush = 0.001f;
        float wanderSeconds = 10;
        /// Seconds from the aim's start to the shot: drawn in [min, max].
        float shootDelayMin = 1.5f, shootDelayMax = 6;
    };
    /// The error of a shot, scaled by d = 1 − difficulty.
    struct Error {
        /// Speed off by up to ±speed × d; curve up to ±curve × d.
        float speed = 0.25f, curve = 1;
        /// Chance mishit × d of a mishit: speed × (1 ± mishitSpeed), curve ±mishitCurve.
        float mishit = 0.35f, mishitSpeed = 0.15f, mishitCurve = 0.5f;
    };

    Difficulty difficulty;
    Aim aim;
    Error error;
};

}  // namespace swingshot

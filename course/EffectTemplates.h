#pragma once

namespace swingshot {

class EffectsManager;

/// Fills every template of `effects` with the game's own effects: confetti, streamers,
/// explosions, hit sparks, the floating texts and their pop-in curve, rings, smoke, bounce,
/// splash and the hole-in-one burst. Effects with a sound play it unless the game is muted.
void InstallEffectTemplates(EffectsManager& effects);

}  // namespace swingshot

#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

/// The skins screen ("SkinsScene"): the ring of golfer figures in front of its camera, the
/// SKINS / EMOTES tabs, the emote kind tabs, Back, and the select button. Needs SkinManager and
/// EmoteManager (the app's services).
void BuildSkinsScreen(engine::Scene& scene);

}  // namespace swingshot

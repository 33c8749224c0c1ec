#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Scene;
class SceneManager;
enum class LoadSceneMode;
}  // namespace engine

namespace swingshot {

/// The look of a scene load.
enum class TransitionType { Fade = 0, None = 1 };

/// The fade overlay for changes of scene, one for the whole run: fades to opaque, loads, and fades
/// back in after the load. Fades run in real time, so they keep their speed at any game clock
/// speed, 0 included. A transition call decides the look of exactly one following load; every
/// other load shows `defaultTransitionType`.
class SceneTransitions : public engine::Component {
public:
    /// Name of the overlay's object template.
    static constexpr const char* kTemplateName = "SceneTransitions";

    /// Root of the overlay; its object is shown only while a transition runs. From the template.
    engine::Canvas* rootCanvas = nullptr;
    /// The full-screen cover whose alpha is animated. From the template.
    engine::CanvasGroup* fadeGroup = nullptr;
    /// Seconds (real time) of each half of a fade. From the template.
    float fadeDuration = 0.35f;
    /// The look of a load that no transition call preceded. From the template.
    TransitionType defaultTransitionType = TransitionType::None;
    /// The look the next load will show.
    TransitionType transitionType = TransitionType::None;
    /// Set once this object has become the instance.
    bool loaded = false;

    /// The overlay; made from its template in the persistent scene on first use.
    static SceneTransitions& Instance();
    /// The registered overlay, null before first use.
    static SceneTransitions* Existing() { return instance_; }
    /// The overlay's template: a top-most canvas with a full-screen navy cover.
    static engine::ObjectTemplate Template();
    /// Performs the room-synchronised load of a scene; set by the online kit while a room is
    /// joined. The synchronised transitions throw std::logic_error while it is unset.
    static inline std::function<void(const std::string&)> syncedLoader;

    /// Becomes the instance and survives loads, or destroys a second copy's object.
    void Awake() override;
    /// Clears the instance when it is this one.
    void OnDestroy() override;
    /// Listens to scene loads while enabled.
    void OnEnable() override;
    /// Stops listening to scene loads.
    void OnDisable() override;

    /// Fade to opaque, then a plain load.
    void Fade(const std::string& sceneName);
    /// `transitionType` = Fade, then Fade(sceneName). The call nearly every caller uses.
    void DefaultTransition(const std::string& sceneName);
    /// Fade to opaque, then a room-synchronised load.
    void SyncedFade(const std::string& sceneName);
    /// `transitionType` = Fade, then SyncedFade(sceneName).
    void SyncedDefaultTransition(const std::string& sceneName);
    /// `transitionType` = None and a plain load at once.
    void NoTransition(const std::string& sceneName);
    /// `transitionType` = None and a room-synchronised load at once.
    void SyncedNoTransition(const std::string& sceneName);
    /// Fade in after every load (additive ones too) by the type then current, which is then
    /// reset to `defaultTransitionType`.
    void SceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);

private:
    void FadeOut(std::function<void()> load);
    static void RequireSyncedLoader(const std::string& sceneName);
    static inline SceneTransitions* instance_ = nullptr;
    engine::SceneManager* scenes_ = nullptr;
    engine::SubscriptionId sceneLoaded_ = 0;
};

}  // namespace swingshot

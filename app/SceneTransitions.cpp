/*
 * Covers scene changes with one persistent overlay. A transition call sets transitionType and
 * either loads at once or fades the cover to opaque and loads when that fade completes. The
 * sceneLoaded event then brings SceneLoaded, which fades the cover away or hides it by that type
 * and resets the type for the next load. The overlay is created on first use and registers itself
 * in Awake, which has to come before OnEnable for the subscription to be made.
 */
#include "app/SceneTransitions.h"

#include <stdexcept>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace swingshot {

engine::ObjectTemplate SceneTransitions::Template() {
    return engine::ObjectTemplate(kTemplateName, [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject(kTemplateName);
        engine::GameObject& canvasObject = scene.CreateObject("Canvas", root.transform());
        canvasObject.layer = engine::Layers::kUI;
        engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
        canvas.sortingOrder = 1000;
        canvasObject.AddComponent<engine::RectTransform>();
        engine::GameObject& cover = scene.CreateObject("Fade", canvasObject.transform());
        cover.layer = engine::Layers::kUI;
        cover.AddComponent<engine::RectTransform>().Stretch();
        // The cover swallows the pointer while it is up: nothing is pressed mid-transition.
        cover.AddComponent<engine::Image>().color = engine::Color::FromBytes(0x14, 0x2a, 0x5c);
        engine::CanvasGroup& group = cover.AddComponent<engine::CanvasGroup>();
        group.alpha = 0;
        canvasObject.SetActive(false);
        // These fields are filled after the component is added, and Awake throws without the
        // canvas and group, so Awake has to run after they are set.
        SceneTransitions& st = root.AddComponent<SceneTransitions>();
        st.rootCanvas = &canvas;
        st.fadeGroup = &group;
        st.fadeDuration = 0.35f;
        st.defaultTransitionType = TransitionType::None;
        return root;
    });
}

SceneTransitions& SceneTransitions::Instance() {
    if (!instance_) {
        // The returned object is not used: Awake of the new component sets instance_, and the
        // check below catches the case where it did not.
        Template().Instantiate(engine::Engine::Current().scenes().persistentScene());
        if (!instance_) throw std::logic_error("SceneTransitions: the template made no overlay");
    }
    return *instance_;
}

void SceneTransitions::Awake() {
    if (!instance_) {
        if (!rootCanvas || !fadeGroup) throw std::logic_error("SceneTransitions needs its canvas and fade group");
        instance_ = this;
        engine::Engine::Current().DontDestroyOnLoad(gameObject());
        loaded = true;
    } else if (instance_ != this && !loaded) {
        engine::Destroy(&gameObject());
    }
}

void SceneTransitions::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void SceneTransitions::OnEnable() {
    // Only the registered overlay listens, so a second copy does not react to loads; a nonzero
    // sceneLoaded_ means it is already subscribed.
    if (instance_ != this || sceneLoaded_) return;
    scenes_ = &engine::Engine::Current().scenes();
    sceneLoaded_ = scenes_->sceneLoaded.Subscribe(
        [this](engine::Scene& s, engine::LoadSceneMode m) { SceneLoaded(s, m); });
}

void SceneTransitions::OnDisable() {
    if (!sceneLoaded_) return;
    scenes_->sceneLoaded.Unsubscribe(sceneLoaded_);
    sceneLoaded_ = 0;
}

void SceneTransitions::FadeOut(std::function<void()> load) {
    transitionType = TransitionType::Fade;
    rootCanvas->gameObject().SetActive(true);
    // An earlier fade still running would go on writing the same alpha, so it is stopped before
    // the new one starts from clear.
    engine::Tweens::Kill(fadeGroup);
    fadeGroup->alpha = 0;
    engine::Tweens::Fade(*fadeGroup, 1.0f, fadeDuration)->SetUpdate(true).OnComplete(std::move(load));
}

void SceneTransitions::Fade(const std::string& sceneName) {
    // Checked before the fade starts, so an unknown name throws at the caller instead of after the
    // screen is covered.
    if (!engine::Engine::Current().scenes().IsRegistered(sceneName)) {
        throw std::invalid_argument("SceneTransitions: no scene named '" + sceneName + "'");
    }
    FadeOut([sceneName] { engine::Engine::Current().scenes().LoadScene(sceneName); });
}

void SceneTransitions::DefaultTransition(const std::string& sceneName) {
    transitionType = TransitionType::Fade;
    Fade(sceneName);
}

void SceneTransitions::RequireSyncedLoader(const std::string& sceneName) {
    if (!syncedLoader) {
        throw std::logic_error("SceneTransitions: no room to synchronise the load of '" + sceneName + "' with");
    }
}

void SceneTransitions::SyncedFade(const std::string& sceneName) {
    RequireSyncedLoader(sceneName);
    FadeOut([sceneName] {
        // Checked a second time because syncedLoader can be unset while the fade runs, 0.35 s with
        // the template's value.
        RequireSyncedLoader(sceneName);
        syncedLoader(sceneName);
    });
}

void SceneTransitions::SyncedDefaultTransition(const std::string& sceneName) {
    transitionType = TransitionType::Fade;
    SyncedFade(sceneName);
}

void SceneTransitions::NoTransition(const std::string& sceneName) {
    transitionType = TransitionType::None;
    if (!engine::Engine::Current().scenes().LoadScene(sceneName)) {
        throw std::invalid_argument("SceneTransitions: no scene named '" + sceneName + "'");
    }
}

void SceneTransitions::SyncedNoTransition(const std::string& sceneName) {
    // Checked first, so a refused call leaves transitionType as it was.
    RequireSyncedLoader(sceneName);
    transitionType = TransitionType::None;
    syncedLoader(sceneName);
}

void SceneTransitions::SceneLoaded(engine::Scene&, engine::LoadSceneMode) {
    engine::Tweens::Kill(fadeGroup);
    if (transitionType == TransitionType::None) {
        rootCanvas->gameObject().SetActive(false);
    } else {
        rootCanvas->gameObject().SetActive(true);
        // Starts opaque whatever alpha the fade out had reached, so a load that arrives early
        // still gets the full fade in.
        fadeGroup->alpha = 1;
        engine::GameObject* canvasObject = &rootCanvas->gameObject();
        engine::Tweens::Fade(*fadeGroup, 0.0f, fadeDuration)->SetUpdate(true).OnComplete([canvasObject] {
            canvasObject->SetActive(false);
        });
    }
    // With a default of None, a load after DefaultTransition fades in, and the next one without a
    // transition call appears at once.
    transitionType = defaultTransitionType;
}

}  // namespace swingshot

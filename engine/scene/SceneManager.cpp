/*
 * Queues requests to load and unload scenes and carries them out in ApplyPending, in the order
 * they were made. A load adds an empty Scene, lets Build run the registered builder on it, then
 * raises sceneLoaded or sceneLoadFailed. Destroy serves unloads, plain loads and failed builds
 * alike. The persistent scene is held outside scenes_, so none of these paths reaches it.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {

SceneManager::SceneManager() {
    persistentOwner_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    persistent_ = persistentOwner_.get();
    // There is an active scene from the start, because activeScene() dereferences active_ without
    // a check. This one gets handle 1; handle 0 stays with the persistent scene.
    scenes_.push_back(std::make_unique<Scene>("Untitled", nextHandle_++));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> out;
    for (auto& [n, b] : builders_) out.push_back(n);
    return out;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("LoadScene: no scene named '" + name + "'");
        return false;
    }
    pending_.push_back({name, mode, false});
    return true;
}

// The name is looked up when the queue is applied, so a scene whose load was queued earlier can be
// named here; a name that matches nothing by then is skipped silently.
void SceneManager::UnloadScene(const std::string& name) { pending_.push_back({name, LoadSceneMode::Additive, true}); }

Scene* SceneManager::GetScene(const std::string& name) const {
    for (auto& s : scenes_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_);
    return out;
}

void SceneManager::Destroy(Scene* scene, Engine& engine) {
    // Modules hear of the unload while the scene still holds its objects and is still listed.
    for (auto& m : engine.modules()) m->OnSceneUnloading(*scene);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == scene; });
    if (it == scenes_.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    // The scene leaves the list before its objects are destroyed, so code run by their destruction
    // no longer finds it through GetScene.
    scenes_.erase(it);
    owned->DestroyAllNow();
}

bool SceneManager::Build(const std::string& name, Scene& scene, Engine& engine, std::string& error) {
    Engine::ActivationBatch batch(engine);
    try {
        builders_.at(name)(scene);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown exception";
    }
    batch.Cancel();
    return false;
}

void SceneManager::ApplyPending(Engine& engine) {
    // Loads queued by the builders themselves wait for the next frame.
    std::vector<Pending> work;
    // Swapping also keeps the loop valid: a builder or event handler that calls LoadScene appends
    // to pending_, not to the vector being walked.
    work.swap(pending_);
    for (const Pending& p : work) {
        if (p.unload) {
            if (Scene* s = GetScene(p.name)) {
                if (s == active_) {
                    Log::Error("UnloadScene: '" + p.name + "' is the active scene");
                    continue;
                }
                Destroy(s, engine);
            }
            continue;
        }
        if (p.mode == LoadSceneMode::Single) {
            while (!scenes_.empty()) Destroy(scenes_.back().get(), engine);
        }
        scenes_.push_back(std::make_unique<Scene>(p.name, nextHandle_++));
        Scene& scene = *scenes_.back();
        Scene* previousActive = active_;
        // Set before the build so that a builder asking for activeScene() gets the scene it is
        // filling.
        if (p.mode == LoadSceneMode::Single) active_ = &scene;
        std::string error;
        if (!Build(p.name, scene, engine, error)) {
            Destroy(&scene, engine);
            // The app goes on in an empty scene (or the ones still loaded) and says why.
            if (p.mode == LoadSceneMode::Single) {
                scenes_.push_back(std::make_unique<Scene>("Untitled", nextHandle_++));
                active_ = scenes_.back().get();
            } else {
                // The builder may have made its scene active before it threw; that scene is now
                // deleted, so active_ must go back.
                active_ = previousActive;
            }
            const std::string message = "scene '" + p.name + "' could not be loaded: " + error;
            Log::Error(message);
            engine.notices().Post("scene", message);
            sceneLoadFailed.Invoke(p.name, error);
            continue;
        }
        engine.notices().Clear("scene");
        Log::Debug("scene loaded: " + p.name);
        sceneLoaded.Invoke(scene, p.mode);
    }
}

}  // namespace engine

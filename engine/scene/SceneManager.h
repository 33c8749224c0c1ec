#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// Named scenes, each made by a registered builder. Loads are queued and take effect at the next
/// frame boundary; a plain load replaces every loaded scene except the objects kept across loads.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const;
    std::vector<std::string> RegisteredNames() const;

    /// Queues a load; false (with an error logged) for an unknown name.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Queues the unload of an additively loaded scene.
    void UnloadScene(const std::string& name);

    Scene& activeScene() const { return *active_; }
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    /// The scene holding the objects that survive plain loads.
    Scene& persistentScene() const { return *persistent_; }
    Scene* GetScene(const std::string& name) const;
    /// Every loaded scene, the persistent one last.
    std::vector<Scene*> loadedScenes() const;
    bool hasPendingLoads() const { return !pending_.empty(); }

    /// Raised after a scene's builder has run and its objects have awoken.
    Event<Scene&, LoadSceneMode> sceneLoaded;
    /// Raised when a scene's builder threw: the half-built scene is thrown away as a whole (none
    /// of its components woke) and the error is logged and shown as a notice. Arguments: the
    /// scene's name and the error.
    Event<const std::string&, const std::string&> sceneLoadFailed;

private:
    friend class Engine;
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        bool unload;
    };
    /// Applies queued loads and unloads; called by the engine at the start of a frame.
    void ApplyPending(class Engine& engine);
    void Destroy(Scene* scene, Engine& engine);
    /// Runs the builder of `name` into `scene`; false (nothing woken) when it threw.
    bool Build(const std::string& name, Scene& scene, Engine& engine, std::string& error);

    std::map<std::string, Builder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistentOwner_;
    Scene* persistent_;
    Scene* active_;
    std::vector<Pending> pending_;
    int nextHandle_ = 1;
};

}  // namespace engine

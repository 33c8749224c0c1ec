#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Notices.h"
#include "engine/loop/AmbientRest.h"
#include "engine/loop/EngineModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Preferences;
class Analytics;
class RoomService;

struct EngineConfig {
    /// Seed of the engine's random generator.
    uint64_t seed = 1;
    /// Where the preferences store and the analytics file live; empty = in memory only.
    std::filesystem::path dataDir;
    /// Nothing is drawn this run (no window: `--headless`, a bot match, a bench). Components
    /// that only turn game state into the picture are then not updated (see DrawnOnly).
    bool headless = false;
};

/// The engine: owns the clock, the scenes, routines, tweens, modules and platform services, and
/// runs the frame loop. One engine is current at a time (the one constructed last and alive);
/// game code reaches it through Engine::Current() and the facades (Time, PlayerPrefs, ...).
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    /// "scene 'S', object 'O', Type": how errors name a component.
    static std::string Describe(const Component& component);
    /// The notice topic of progress that cannot be saved.
    static constexpr const char* kProgressNotice = "progress";
    static bool HasCurrent();

    /// Runs one frame that lasted `frameSeconds` of real time (see docs/engine.md for the order).
    void Step(float frameSeconds);
    /// Runs `frames` frames of 1/targetFrameRate seconds each: the headless loop.
    void RunFrames(uint64_t frames);
    /// Runs frames until `done` holds or `maxFrames` frames have run; returns frames run.
    uint64_t RunUntil(const std::function<bool()>& done, uint64_t maxFrames);

    Clock& clock() { return clock_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    /// The enabled animators, advanced every frame after tweens and before LateUpdate.
    AnimationSystem& animation() { return animation_; }
    /// When a screen left alone comes to rest (never in a headless run).
    AmbientRest& ambientRest() { return ambientRest_; }
    /// The clock of ambient motion driven by time: game seconds minus those spent at rest, so
    /// what follows it holds while the screen rests and goes on from there.
    double ambientTime() const { return clock_.time - ambientRest_.restedGameSeconds(); }
    /// Real seconds a windowed loop may wait after this frame before the next (see
    /// AmbientRest::FrameWaitSeconds): at rest up to the resting rate's wait, cut short by the
    /// next timer that falls due.
    double FrameWaitSeconds(double frameSeconds, bool lastFrameDrawn) const {
        // The timers are looked through only when the loop is about to sleep.
        if (!ambientRest_.SleepsOnEvents(lastFrameDrawn)) return frameSeconds;
        return ambientRest_.FrameWaitSeconds(frameSeconds, lastFrameDrawn, routines_.SecondsUntilDue());
    }
    SceneManager& scenes() { return scenes_; }
    Preferences& prefs() { return *prefs_; }
    Analytics& analytics() { return *analytics_; }
    /// Messages about the app's health the game should show the player (see Notices).
    Notices& notices() { return notices_; }
    /// The room service in use (offline until a client is installed).
    RoomService& roomService();
    void SetRoomService(std::unique_ptr<RoomService> service);
    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    /// Adds a module; the engine owns it. Returns it for convenience.
    template <typename T>
    T& AddModule(std::unique_ptr<T> module) {
        T& ref = *module;
        modules_.push_back(std::move(module));
        return ref;
    }
    template <typename T>
    T* GetModule() const {
        for (auto& m : modules_) {
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        }
        return nullptr;
    }

    /// Asks the app's loop to stop after the current frame.
    void Quit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    /// Keeps an object (a root) alive across plain scene loads.
    void DontDestroyOnLoad(GameObject& object);
    /// Tells every component that the app was paused or resumed.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : scenes_.loadedScenes()) {
            if (T* t = s->FindObjectOfType<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : scenes_.loadedScenes()) {
            for (T* t : s->FindObjectsOfType<T>(includeInactive)) out.push_back(t);
        }
        return out;
    }
    GameObject* Find(std::string_view name) const;

    /// While an ActivationBatch lives, new components wait with Awake/OnEnable until it ends, so
    /// that a scene or template is fully wired before any component wakes.
    class ActivationBatch {
    public:
        explicit ActivationBatch(Engine& e);
        ~ActivationBatch();
        ActivationBatch(const ActivationBatch&) = delete;
        ActivationBatch& operator=(const ActivationBatch&) = delete;

        /// The batch's objects are being thrown away (a failed scene build): do not wake them.
        void Cancel() { cancelled_ = true; }

    private:
        Engine& engine_;
        bool cancelled_ = false;
    };
    bool activationDeferred() const { return deferDepth_ > 0; }

    // Engine-internal plumbing used by GameObject, Component and Scene.
    void DeferActivation(GameObject& object);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void RunDestroyHooks(GameObject& object);
    const std::vector<std::unique_ptr<EngineModule>>& modules() const { return modules_; }

private:
    /// Every live component in frame order; with a ComponentHook bit, only those overriding it.
    template <typename Fn>
    void ForEachLive(uint8_t hook, const char* hookName, Fn&& fn, bool waitingForStart = false);
    /// Logs a component whose hook threw (with its scene and object), shows it as a notice and
    /// disables the component, so one broken component never takes the frame or a load down.
    void ContainFailure(Component& c, const char* hook, const std::exception_ptr& error);
    void FlushActivations();
    /// Feeds this frame's input and clock to the ambient rest rule.
    void ObserveRest();
    void StartPending();
    void ProcessDestroys();
    void DestroyComponentNow(Component& c);

    EngineConfig config_;
    Engine* previous_;
    Clock clock_;
    AnimationSystem animation_;
    AmbientRest ambientRest_;
    const Scene* restScene_ = nullptr;
    RoutineScheduler routines_;
    TweenManager tweens_;
    SceneManager scenes_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Analytics> analytics_;
    Notices notices_;
    std::unique_ptr<RoomService> roomService_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<GameObject>> deferred_;
    int deferDepth_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace engine

#include "engine/loop/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/net/RoomService.h"
#include "engine/prefs/Analytics.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Component.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;

std::string TypeName(const Component& c) {
    int status = 0;
    const char* mangled = typeid(c).name();
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return out;
}

std::string What(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

std::string Engine::Describe(const Component& c) {
    const GameObject& o = c.gameObject();
    return "scene '" + o.scene().name() + "', object '" + o.name + "', " + TypeName(c);
}

void Engine::ContainFailure(Component& c, const char* hook, const std::exception_ptr& error) {
    const std::string message = Describe(c) + "::" + hook + " failed: " + What(error) + "; the component is disabled";
    Log::Error(message);
    notices_.Post("component", "something went wrong: " + message);
    c.enabled_ = false;
    c.live_ = false;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), previous_(gCurrent), routines_(clock_) {
    gCurrent = this;
    Random::Global().Seed(config_.seed);
    if (config_.dataDir.empty()) {
        prefs_ = Preferences::OpenInMemory();
        analytics_ = std::make_unique<Analytics>(std::filesystem::path());
    } else {
        prefs_ = Preferences::Open(config_.dataDir / "prefs.sqlite");
        analytics_ = std::make_unique<Analytics>(config_.dataDir / "analytics.jsonl");
    }
    prefs_->problemChanged.Subscribe([this] {
        if (prefs_->problem().empty()) notices_.Clear(kProgressNotice);
        else notices_.Post(kProgressNotice, prefs_->problem());
    });
    if (!prefs_->problem().empty()) notices_.Post(kProgressNotice, prefs_->problem());
    roomService_ = MakeOfflineRoomService();
}

Engine::~Engine() {
    // Components first (they may still talk to modules), then the modules, then the services.
    for (Scene* s : scenes_.loadedScenes()) {
        for (auto& m : modules_) m->OnSceneUnloading(*s);
    }
    while (!scenes_.scenes_.empty()) {
        std::unique_ptr<Scene> s = std::move(scenes_.scenes_.back());
        scenes_.scenes_.pop_back();
        s->DestroyAllNow();
    }
    scenes_.persistent_->DestroyAllNow();
    routines_.Clear();
    tweens_.KillAll();
    modules_.clear();
    roomService_.reset();
    gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

RoomService& Engine::roomService() { return *roomService_; }

void Engine::SetRoomService(std::unique_ptr<RoomService> service) { roomService_ = std::move(service); }

template <typename Fn>
void Engine::ForEachLive(uint8_t hook, const char* hookName, Fn&& fn, bool waitingForStart) {
    const auto visit = [this, &fn, hook, hookName, waitingForStart](GameObject* o) {
        if (!o || (waitingForStart && !o->waitsForStart_)) return;
        if (waitingForStart) o->waitsForStart_ = false;
        if (o->destroyPending_ || !o->activeInHierarchy_ || (hook && !(o->hooks_ & hook))) return;
        const size_t componentCount = o->components_.size();
        for (size_t k = 0; k < componentCount && k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (!c->live_ || c->destroyPending_ || (hook && !(c->hooks_ & hook))) continue;
            try {
                fn(*c);
            } catch (...) {
                ContainFailure(*c, hookName, std::current_exception());
            }
            if (o->destroyPending_ || !o->activeInHierarchy_) break;
        }
    };
    for (Scene* scene : scenes_.loadedScenes()) {
        // Index loops: hooks may create objects and components (they run from the next pass).
        if (hook) {
            // Objects are only deleted after the frame, so the scene's list stays valid here.
            const std::vector<GameObject*>& objects = scene->ObjectsWithHook(hook);
            const size_t objectCount = objects.size();
            for (size_t i = 0; i < objectCount; ++i) visit(objects[i]);
        } else {
            auto& objects = scene->objects_;
            const size_t objectCount = objects.size();
            for (size_t i = 0; i < objectCount && i < objects.size(); ++i) visit(objects[i].get());
        }
    }
}

void Engine::StartPending() {
    auto& unstarted = Component::Unstarted();
    // One that went off before its Start is queued again when it comes back on: an object
    // switched on and off between frames (the shot preview's ball, every frame while aiming)
    // would otherwise add its components to the list at every switch, for good.
    const auto settled = [](const Ref<Component>& r) {
        const Component* c = r.Get();
        return !c || c->started_ || c->dead_ || !c->live_;
    };
    std::erase_if(unstarted, settled);
    // The scan keeps the order Start always had; it runs only when someone is waiting for it.
    const bool waiting = std::any_of(unstarted.begin(), unstarted.end(), [](const Ref<Component>& r) {
        const Component* c = r.Get();
        return c->live_ && !c->destroyPending_;
    });
    if (!waiting) return;
    // Scene order, as Start always ran, but only through objects holding a component that waits.
    // An object marked while the pass runs (a Start adding a component further on) is visited
    // when the pass reaches it.
    ForEachLive(0, "Start", [](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.Start();
        }
    }, true);
    std::erase_if(unstarted, settled);
}

void Engine::Step(float frameSeconds) {
    Engine* saved = gCurrent;
    gCurrent = this;
    scenes_.ApplyPending(*this);
    // Changes the store could not take are tried again about once a second.
    if (prefs_->pendingChanges() > 0 || !prefs_->problem().empty()) prefs_->RetryPending();
    // Index loops: a hook may install a module (the first physics world installs its own).
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFrameBegin();
    // Network I/O and room notifications run here, so every handler sees them on the main thread.
    roomService_->Poll();

    clock_.frameCount += 1;
    clock_.unscaledDeltaTime = frameSeconds;
    clock_.unscaledTime += frameSeconds;
    clock_.deltaTime = std::min(frameSeconds, clock_.maximumDeltaTime) * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    ObserveRest();

    StartPending();

    clock_.accumulator += clock_.deltaTime;
    const double step = clock_.fixedDeltaTime;
    // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
    while (step > 0 && clock_.accumulator + 1e-7 >= step) {
        clock_.accumulator -= step;
        clock_.inFixedStep = true;
        clock_.fixedStepCount += 1;
        clock_.fixedTime += step;
        ForEachLive(kHookFixedUpdate, "FixedUpdate", [](Component& c) {
            if (c.started_) c.FixedUpdate();
        });
        for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnFixedStep(clock_.fixedDeltaTime);
        routines_.TickFixedStep();
        clock_.inFixedStep = false;
    }
    if (clock_.accumulator < 0) clock_.accumulator = 0;

    ForEachLive(kHookUpdate, "Update", [](Component& c) {
        if (c.started_) c.Update();
    });
    routines_.TickFrame();
    routines_.TickInvokes();
    tweens_.Update(clock_.deltaTime, clock_.unscaledDeltaTime, ambientRest_.resting());
    animation_.Update(clock_.deltaTime, ambientRest_.resting());
    ForEachLive(kHookLateUpdate, "LateUpdate", [](Component& c) {
        if (c.started_) c.LateUpdate();
    });
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->OnRender();
    ProcessDestroys();
    gCurrent = saved;
}

void Engine::ObserveRest() {
    if (config_.headless) return;
    // Play belongs to the scene that started it: a new scene starts out of play.
    const Scene* active = &scenes_.activeScene();
    if (active != restScene_) {
        restScene_ = active;
        ambientRest_.SetInPlay(false);
        ambientRest_.StartScreen();
    }
    const bool wasResting = ambientRest_.resting();
    ambientRest_.Observe(clock_.unscaledTime, clock_.deltaTime, Input::State().playerActed());
    if (ambientRest_.resting() != wasResting) Log::Info(ambientRest_.resting() ? "screen: at rest" : "screen: awake");
}

void Engine::RunFrames(uint64_t frames) {
    const float dt = 1.0f / static_cast<float>(clock_.targetFrameRate > 0 ? clock_.targetFrameRate : 60);
    for (uint64_t i = 0; i < frames; ++i) Step(dt);
}

uint64_t Engine::RunUntil(const std::function<bool()>& done, uint64_t maxFrames) {
    const float dt = 1.0f / static_cast<float>(clock_.targetFrameRate > 0 ? clock_.targetFrameRate : 60);
    uint64_t n = 0;
    while (n < maxFrames && !done()) {
        Step(dt);
        ++n;
    }
    return n;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent()) {
        Log::Warning("DontDestroyOnLoad: '" + object.name + "' is not a root; its root is kept instead");
    }
    GameObject& root = object.transform().root()->gameObject();
    root.scene_->MoveTo(&root, *scenes_.persistent_);
}

void Engine::SetApplicationPaused(bool paused) {
    paused_ = paused;
    ForEachLive(0, "OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

GameObject* Engine::Find(std::string_view name) const {
    for (Scene* s : scenes_.loadedScenes()) {
        if (GameObject* o = s->Find(name)) return o;
    }
    return nullptr;
}

Engine::ActivationBatch::ActivationBatch(Engine& e) : engine_(e) { ++engine_.deferDepth_; }

Engine::ActivationBatch::~ActivationBatch() {
    if (--engine_.deferDepth_ > 0) return;
    if (cancelled_) engine_.deferred_.clear();
    else engine_.FlushActivations();
}

void Engine::DeferActivation(GameObject& object) {
    Ref<GameObject> ref(&object);
    for (auto& d : deferred_) {
        if (d.Unchecked() == &object) return;
    }
    deferred_.push_back(ref);
}

void Engine::FlushActivations() {
    std::vector<Ref<GameObject>> work;
    work.swap(deferred_);
    for (auto& ref : work) {
        GameObject* o = ref.Get();
        if (!o || o->destroyPending_ || !o->activeInHierarchy_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // This runs from a destructor: an exception must end here, with the component named.
            try {
                o->ActivateComponent(c);
            } catch (...) {
                ContainFailure(c, c.live_ ? "OnEnable" : "Awake", std::current_exception());
            }
        }
    }
}

void Engine::QueueDestroy(GameObject& object) { destroyQueue_.push_back(Ref<GameObject>(&object)); }

void Engine::QueueDestroy(Component& component) { componentDestroyQueue_.push_back(Ref<Component>(&component)); }

void Engine::DestroyComponentNow(Component& c) {
    if (c.dead_) return;
    c.dead_ = true;
    c.destroyPending_ = true;
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    routines_.StopAllOf(&c);
    if (c.awoken_) c.OnDestroy();
}

void Engine::RunDestroyHooks(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) DestroyComponentNow(*object.components_[i]);
    for (size_t i = 0; i < object.transform().children().size(); ++i) {
        RunDestroyHooks(object.transform().children()[i]->gameObject());
    }
}

void Engine::ProcessDestroys() {
    // Hooks may destroy more; loop until quiet, and delete only then: an object a hook destroyed
    // is pending at once, and deleting it before its own hooks ran would skip them.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject& o = c->gameObject();
            DestroyComponentNow(*c);
            std::erase_if(o.components_, [c](auto& p) { return p.get() == c; });
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& ref : objects) {
            if (GameObject* o = ref.Get()) RunDestroyHooks(*o);
        }
    }
    for (Scene* s : scenes_.loadedScenes()) s->DeleteDestroyed();
}

}  // namespace engine

#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"

namespace testing_support {

/// A deterministic engine for tests: fixed seed, in-memory preferences unless a data directory
/// is given, frames of exactly 1/60 s.
class TestEngine {
public:
    explicit TestEngine(uint64_t seed = 1, std::filesystem::path dataDir = {}, bool headless = false)
        : engine_(engine::EngineConfig{seed, std::move(dataDir), headless}) {}

    engine::Engine& engine() { return engine_; }
    engine::Scene& scene() { return engine_.scenes().activeScene(); }
    engine::GameObject& Create(std::string name) { return scene().CreateObject(std::move(name)); }

    void Frame(int n = 1) { engine_.RunFrames(static_cast<uint64_t>(n)); }
    /// Runs whole frames until at least `seconds` of game clock have passed.
    void Seconds(float seconds) {
        const double end = engine_.clock().time + seconds - 1e-6;
        while (engine_.clock().time < end) engine_.Step(1.0f / 60.0f);
    }

private:
    engine::Engine engine_;
};

/// A fresh, empty temporary directory, removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline TempDir::TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("swingshot-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

inline TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support

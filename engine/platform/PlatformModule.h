#pragma once
#include <memory>
#include <string>

#include "engine/loop/EngineModule.h"
#include "engine/platform/HapticImpact.h"

namespace engine {

class Engine;

/// How the game window opens.
struct WindowSettings {
    std::string title = "Swingshot";
    /// Size in window units; portrait by default.
    int width = 540;
    int height = 960;
    bool resizable = true;
    /// Ask for a full-resolution drawable on HiDPI screens.
    bool highDpi = true;
    /// Wait for the display's refresh when presenting.
    bool vsync = true;
    /// Multisample count to try first (falls back to none when the display cannot).
    int samples = 4;
    /// Multisample count when the driver turns out to draw on the CPU (llvmpipe and the like),
    /// where every extra sample costs frame time; a real GPU keeps `samples`.
    int softwareSamples = 0;
    /// Ask for OpenGL ES 3.0 straight away (what phones and browsers speak) instead of trying
    /// desktop OpenGL 3.3 core first.
    bool preferGles = false;
};

/// A synthetic pointer event pushed through the windowing system's own event queue, so tests
/// exercise the same path as a real finger or mouse. Positions are fractions of the window
/// (0..1, y downwards, as windowing systems report them).
struct SyntheticPointer {
    enum class Kind { MouseDown, MouseMove, MouseUp, TouchDown, TouchMove, TouchUp } kind;
    float x = 0;
    float y = 0;
    long long finger = 1;
};

/// The window, its OpenGL context and the event pump (SDL). Every frame it feeds the pointer,
/// keys and window size into Input, and, while a text field has the keyboard, SDL's text input
/// (typed text, the input method's composition, editing keys) in event order; it turns the close
/// button into Engine::Quit and minimising into pause/resume. Also owns the rumble devices used
/// by Haptics.
class PlatformModule : public EngineModule {
public:
    /// Opens the window with a GL 3.3 core context (or GLES 3.0 when desktop GL is missing) and
    /// makes it current. Throws std::runtime_error with SDL's reason when it cannot.
    PlatformModule(Engine& engine, WindowSettings settings = {});
    ~PlatformModule() override;

    void OnFrameBegin() override;

    /// Drawable size in pixels (larger than the window size on HiDPI screens).
    void DrawableSize(int& width, int& height) const;
    /// Sleeps until a window or input event arrives, `readableFd` (when not negative: the room
    /// service's socket) has something to read, or `seconds` have passed, leaving any event queued
    /// for the next frame. Never wakes before `seconds` unless something arrived.
    void WaitForEvents(double seconds, int readableFd = -1);
    /// Shows the frame drawn into the back buffer.
    void SwapBuffers();
    /// The context speaks OpenGL ES.
    bool gles() const;
    /// The video driver in use ("x11", "offscreen", "wayland", ...).
    std::string videoDriver() const;
    /// Multisample count of the window's framebuffer (0 or 1 for none).
    int samples() const;
    /// Queues a pointer event as if it came from the mouse or a touch screen.
    void PushSynthetic(const SyntheticPointer& event);
    /// Vibrates every open rumble device.
    void Rumble(HapticImpact impact);
    int rumbleDeviceCount() const;
    /// Keeps the window and its GL context alive while held, so that users of the context (the
    /// renderer) can outlive this module during shutdown.
    std::shared_ptr<void> KeepAlive() const { return impl_; }

    /// Library objects behind this interface; defined in the source file.
    struct Impl;

private:
    Engine& engine_;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine

/*
 * Opens the SDL window with its OpenGL context, turns SDL's event queue into calls on the shared
 * input state, and drives the rumble devices. The constructor tries several context settings until
 * one works. After that, each OnFrameBegin starts an input frame, brings text input into line with
 * the game's wishes and drains the queue, while WaitForEvents sleeps without taking events from
 * it. The SDL objects live in a shared Impl, so they last until the module and each KeepAlive
 * holder have let go. Devices are opened and closed by the device events that OnFrameBegin reads.
 */
#include "engine/platform/PlatformModule.h"

#include <SDL.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/loop/ReadableWatch.h"

namespace engine {

struct PlatformModule::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    std::vector<SDL_GameController*> controllers;
    std::vector<SDL_Haptic*> haptics;
    SDL_TouchID syntheticTouch = 1;
    // The rectangle last given to SDL, kept so that SyncTextInput calls SDL again only when the
    // field has moved or changed size.
    SDL_Rect textArea{0, 0, 0, 0};
    /// Wakes a wait on the event queue when the room service's socket has news (made on the
    /// first wait that names one).
    std::unique_ptr<ReadableWatch> socketWatch;

    /// Text input follows what the game asks for: on while a text field has the keyboard, so
    /// that the input method only shows up then.
    void SyncTextInput(const InputState& in) {
        // Runs once per frame and compares the game's wish with SDL's own state, so start and stop
        // are called on a change and not on every frame.
        if (!in.textInputActive()) {
            if (SDL_IsTextInputActive()) SDL_StopTextInput();
            return;
        }
        SDL_Rect area;
        in.TextInputAreaInWindow(area.x, area.y, area.w, area.h);
        if (!SDL_IsTextInputActive()) SDL_StartTextInput();
        if (area.x != textArea.x || area.y != textArea.y || area.w != textArea.w || area.h != textArea.h) {
            textArea = area;
            SDL_SetTextInputRect(&textArea);
        }
    }

    void OpenDevices() {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenDevice(i);
    }
    // Takes a device index, as SDL_NumJoysticks counts them, not an instance id. A game controller
    // with rumble is kept as such; any other device gets a second chance through the haptic
    // interface.
    void OpenDevice(int index) {
        if (SDL_IsGameController(index)) {
            if (SDL_GameController* c = SDL_GameControllerOpen(index)) {
                if (SDL_GameControllerHasRumble(c)) {
                    controllers.push_back(c);
                    return;
                }
                // A controller without rumble is of no use here, so it is closed before the
                // joystick route below is tried.
                SDL_GameControllerClose(c);
            }
        }
        if (SDL_Joystick* j = SDL_JoystickOpen(index)) {
            // SDL_HapticRumblePlay works only on a device whose rumble was initialised, so a
            // device that fails this step is left out of the list.
            if (SDL_Haptic* h = SDL_HapticOpenFromJoystick(j); h && SDL_HapticRumbleInit(h) == 0) {
                haptics.push_back(h);
            } else if (h) {
                SDL_HapticClose(h);
            }
        }
    }
    // Runs when the last shared pointer to the Impl goes, which may be later than the module's own
    // end. It also runs when the module's constructor throws, so the window and context may still
    // be null. The order matters: devices and context go before the window, and SDL_Quit comes
    // last because it shuts down what the other calls need.
    ~Impl() {
        // Its thread pushes SDL events: it ends before SDL does.
        socketWatch.reset();
        CloseDevices();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // Emptying both lists leaves no closed handle for Rumble to use and lets OpenDevices fill them
    // afresh.
    void CloseDevices() {
        for (auto* c : controllers) SDL_GameControllerClose(c);
        for (auto* h : haptics) SDL_HapticClose(h);
        controllers.clear();
        haptics.clear();
    }
};

namespace {

// Makes one attempt at a window and context with the given profile and sample count. On failure
// the window pointer is null again, so the next attempt starts from the same state; on success the
// Impl owns both objects.
bool TryContext(PlatformModule::Impl& im, const WindowSettings& s, bool gles, int samples) {
    // SDL keeps these attributes between attempts and reads them when the window is created, so
    // they are reset and set before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Counts of 0 and 1 both mean no multisampling: samples = 1 asks for 0 buffers and 0 samples,
    // samples = 4 for 1 buffer and 4 samples.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    im.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!im.window) return false;
    im.context = SDL_GL_CreateContext(im.window);
    if (!im.context) {
        SDL_DestroyWindow(im.window);
        im.window = nullptr;
        return false;
    }
    im.gles = gles;
    return true;
}

// Mesa's CPU rasterisers and the other software drivers name themselves in GL_RENDERER.
bool SoftwareRenderer() {
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is looked up through SDL and asks the context that is current, so the caller
    // makes its context current first. Whenever the name cannot be read the answer is false, and
    // the requested sample count stays.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* r = reinterpret_cast<const char*>(get(kGlRenderer));
    if (!r) return false;
    const std::string name(r);
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"}) {
        if (name.find(soft) != std::string::npos) return true;
    }
    return false;
}

// The pointers are cleared because a following TryContext may fail, and the Impl's destructor
// would then free them a second time.
void CloseContext(PlatformModule::Impl& im) {
    SDL_GL_DeleteContext(im.context);
    SDL_DestroyWindow(im.window);
    im.context = nullptr;
    im.window = nullptr;
}

// Opens a context and, if it proves to be drawn on the CPU, swaps it for one with softwareSamples.
// With samples = 4 and softwareSamples = 0, a GPU keeps 4, while llvmpipe gets its window closed
// and reopened with 0. Should the reopening fail, the first setting is tried once more.
bool OpenContext(PlatformModule::Impl& im, const WindowSettings& s, bool gles, int samples) {
    if (!TryContext(im, s, gles, samples)) return false;
    // With equal counts, or no multisampling requested, the renderer's name would change nothing,
    // so the check is skipped.
    if (samples == s.softwareSamples || samples <= 1) return true;
    SDL_GL_MakeCurrent(im.window, im.context);
    if (!SoftwareRenderer()) return true;
    CloseContext(im);
    Log::Info("software renderer: multisampling " + std::to_string(samples) + " -> " + std::to_string(s.softwareSamples));
    return TryContext(im, s, gles, s.softwareSamples) || TryContext(im, s, gles, samples);
}

void UpdateSizes(SDL_Window* w) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &pw, &ph);
    // A size of zero is not passed on, so the input state keeps the last usable one. Window units
    // and pixels differ on HiDPI screens: at a scale of 2, a 540x960 window has 1080x1920 pixels.
    if (ww > 0 && wh > 0 && pw > 0 && ph > 0) Input::State().SetWindowSize(ww, wh, pw, ph);
}

// Returns false for keys the game does not handle and leaves `out` unset then, so callers must
// test the result first. The back key of a phone counts as Escape, and keypad Enter as Return.
bool MapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: out = Key::Escape; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = Key::Return; return true;
        case SDLK_BACKSPACE: out = Key::Backspace; return true;
        case SDLK_DELETE: out = Key::Delete; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_HOME: out = Key::Home; return true;
        case SDLK_END: out = Key::End; return true;
        default: return false;
    }
}

double Seconds(Uint32 timestampMs) { return static_cast<double>(timestampMs) / 1000.0; }

}  // namespace

PlatformModule::PlatformModule(Engine& engine, WindowSettings s) : engine_(engine), impl_(std::make_shared<Impl>()) {
    if (s.width <= 0 || s.height <= 0) throw std::invalid_argument("window size must be positive");
    // The game reads one pointer; SDL must not turn touches into mouse events or the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, s.highDpi ? "0" : "1");
    // Long compositions (a sentence of pinyin) arrive whole rather than cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // The hints above come first because SDL reads some of them while it starts or creates the
    // window. Video is required; controllers and haptics, started separately below, may be missing
    // without stopping the game.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
        Log::Info(std::string("no controller or haptic support: ") + SDL_GetError());
    }
    const bool firstEs = s.preferGles;
    // Stops at the first attempt that works. With preferGles false and samples = 4 the order is
    // desktop GL with 4 samples, desktop GL with none, ES with 4, then ES with none: the profile
    // matters more than multisampling.
    bool ok = OpenContext(*impl_, s, firstEs, s.samples) || TryContext(*impl_, s, firstEs, 0) ||
              OpenContext(*impl_, s, !firstEs, s.samples) || TryContext(*impl_, s, !firstEs, 0);
    if (!ok) {
        const std::string why = SDL_GetError();
        throw std::runtime_error("cannot open a window with OpenGL 3.3 or OpenGL ES 3.0: " + why);
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    if (s.vsync && SDL_GL_SetSwapInterval(1) != 0) Log::Info("vsync is not available; frames are paced by the loop");
    if (!s.vsync) SDL_GL_SetSwapInterval(0);
    // Gives the input state a window size now, before the first size event has been read.
    UpdateSizes(impl_->window);
    // SDL starts with text input on; it stays off until a text field asks for the keyboard.
    SDL_StopTextInput();
    // Devices present at start arrive as device-added events with the first pump.
    int pw = 0, ph = 0;
    DrawableSize(pw, ph);
    Log::Info("window: " + std::to_string(pw) + "x" + std::to_string(ph) + " pixels on " + videoDriver() +
              (impl_->gles ? ", OpenGL ES" : ", OpenGL core"));
}

// Lets go of this module's share of the Impl; the window and context close here unless a KeepAlive
// pointer is still held.
PlatformModule::~PlatformModule() = default;

void PlatformModule::OnFrameBegin() {
    InputState& in = Input::State();
    // Pointer events keep SDL's own time stamps (milliseconds since start), so a gesture is read
    // on its true timing however long the frame between two polls was.
    in.BeginFrame(static_cast<double>(SDL_GetTicks64()) / 1000.0);
    impl_->SyncTextInput(in);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Set before the event is handled, so that the input call below falls under this event's
        // time and not the frame's.
        in.SetEventTime(static_cast<double>(e.common.timestamp) / 1000.0);
        switch (e.type) {
            case SDL_QUIT: engine_.Quit(0); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: UpdateSizes(impl_->window); break;
                    // The button or finger may be released while another window has the focus, and
                    // that release might not be reported here.
                    case SDL_WINDOWEVENT_FOCUS_LOST: in.CancelPointer(); break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine_.SetApplicationPaused(true); break;
                    case SDL_WINDOWEVENT_RESTORED: engine_.SetApplicationPaused(false); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events that SDL makes from touches are skipped, since the finger events
                // below already report them. Only the left button acts as the pointer.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                in.MouseButton(e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                in.MouseMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            // Finger positions arrive as fractions of the window, unlike the mouse positions
            // above, which are in window units.
            case SDL_FINGERDOWN: in.TouchDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y); break;
            case SDL_FINGERMOTION: in.TouchMove(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y); break;
            case SDL_FINGERUP: in.TouchUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key k;
                if (MapKey(e.key.keysym.sym, k)) {
                    if (e.type == SDL_KEYDOWN) in.KeyDown(k, e.key.repeat != 0, Seconds(e.key.timestamp));
                    else in.KeyUp(k);
                }
                break;
            }
            case SDL_TEXTINPUT: in.TextEntered(e.text.text, Seconds(e.text.timestamp)); break;
            case SDL_TEXTEDITING: in.TextComposition(e.edit.text, e.edit.start, Seconds(e.edit.timestamp)); break;
            case SDL_TEXTEDITING_EXT:
                in.TextComposition(e.editExt.text ? e.editExt.text : "", e.editExt.start, Seconds(e.editExt.timestamp));
                // SDL allocates the text of this long form on the heap and leaves it to the
                // receiver to free.
                SDL_free(e.editExt.text);
                break;
            // For an added device `which` is a device index, as OpenDevice expects.
            case SDL_JOYDEVICEADDED: impl_->OpenDevice(e.jdevice.which); break;
            case SDL_JOYDEVICEREMOVED:
                // For a removed device `which` is an instance id, which matches nothing in the two
                // lists, so all devices are closed and the remaining ones opened again.
                impl_->CloseDevices();
                impl_->OpenDevices();
                break;
            default: break;
        }
    }
}

void PlatformModule::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(impl_->window, &width, &height); }

void PlatformModule::WaitForEvents(double seconds, int readableFd) {
    // Rounded up: a timer due at the end of the wait must find its time come when the loop wakes.
    const int ms = static_cast<int>(std::ceil(seconds * 1000.0));
    if (ms <= 0) return;
    if (readableFd >= 0) {
        if (!impl_->socketWatch) {
            // SDL_PushEvent may be called from any thread, and it wakes a thread waiting below.
            impl_->socketWatch = std::make_unique<ReadableWatch>([] {
                // The event carries no data: it ends the wait below, and OnFrameBegin drops it in
                // its default case.
                SDL_Event e{};
                e.type = SDL_USEREVENT;
                SDL_PushEvent(&e);
            });
        }
        impl_->socketWatch->Watch(readableFd);
    }
    // No event structure: SDL leaves the event in the queue, and OnFrameBegin reads it in order.
    SDL_WaitEventTimeout(nullptr, ms);
    // The descriptor is watched only during the wait, so the watch pushes no wake-up events while
    // a frame runs.
    if (readableFd >= 0) impl_->socketWatch->Stop();
}

void PlatformModule::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }

bool PlatformModule::gles() const { return impl_->gles; }

std::string PlatformModule::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "unknown";
}

int PlatformModule::samples() const {
    int buffers = 0, count = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &count);
    // The sample count means something only when the framebuffer has a multisample buffer, so 0 is
    // returned without one.
    return buffers > 0 ? count : 0;
}

// Builds the event a real device would send. Mouse positions are scaled to window units, so x =
// 0.5 in a 540 wide window becomes 270, while touch positions stay fractions. SDL stamps the time
// when the event is pushed.
void PlatformModule::PushSynthetic(const SyntheticPointer& p) {
    SDL_Event e{};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    using K = SyntheticPointer::Kind;
    switch (p.kind) {
        case K::MouseDown:
        case K::MouseUp:
            e.type = p.kind == K::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(impl_->window);
            // Any id but SDL_TOUCH_MOUSEID will do; that one would make OnFrameBegin skip the
            // event.
            e.button.which = 0;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = p.kind == K::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(p.x * ww);
            e.button.y = static_cast<Sint32>(p.y * wh);
            break;
        case K::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(impl_->window);
            e.motion.which = 0;
            e.motion.x = static_cast<Sint32>(p.x * ww);
            e.motion.y = static_cast<Sint32>(p.y * wh);
            break;
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
            e.type = p.kind == K::TouchDown ? SDL_FINGERDOWN : p.kind == K::TouchMove ? SDL_FINGERMOTION : SDL_FINGERUP;
            e.tfinger.touchId = impl_->syntheticTouch;
            e.tfinger.fingerId = p.finger;
            e.tfinger.x = p.x;
            e.tfinger.y = p.y;
            e.tfinger.pressure = 1;
            break;
    }
    if (SDL_PushEvent(&e) < 0) throw std::runtime_error(std::string("cannot queue a pointer event: ") + SDL_GetError());
}

void PlatformModule::Rumble(HapticImpact impact) {
    // These values are the light impact; medium and heavy replace both strength and length.
    float strength = 0.3f;
    Uint32 ms = 20;
    if (impact == HapticImpact::Medium) {
        strength = 0.6f;
        ms = 35;
    } else if (impact == HapticImpact::Heavy) {
        strength = 1.0f;
        ms = 55;
    }
    // Controllers take a 16-bit motor level and haptic devices a fraction from 0 to 1, so the
    // strength is scaled for the former: 0.3 gives 19660 and 1.0 gives 65535.
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    for (auto* c : impl_->controllers) SDL_GameControllerRumble(c, level, level, ms);
    for (auto* h : impl_->haptics) SDL_HapticRumblePlay(h, strength, ms);
}

int PlatformModule::rumbleDeviceCount() const {
    return static_cast<int>(impl_->controllers.size() + impl_->haptics.size());
}

}  // namespace engine

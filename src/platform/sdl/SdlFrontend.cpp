/*
 * Runs the game in an SDL window: opens the window, renderer, gamepads and sound, feeds device
 * events to the input map, steps the engine and shows the result. The desktop loop and the
 * browser's display callback share windowedFrame, which polls events, runs the steps that are due
 * and draws a blend of the last two kept frames. Screenshot mode steps without a clock and saves
 * one picture. The requests object is shared with the platform bridge and carries the game's
 * wishes to the loop. open must succeed first, since the loops rely on its window and renderer.
 */
#include "platform/sdl/SdlFrontend.h"

#include <SDL_image.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/sdl/DrawInterpolator.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlAudioOutput.h"

namespace leap::sdl {

namespace {

constexpr int kMaxStepsPerDisplayFrame = 5;
constexpr std::uint64_t kToastMs = 2000;
// The fade is the tail of kToastMs, not time added to it: a toast starts to fade 1700 ms after it
// was shown.
constexpr std::uint64_t kToastFadeMs = 300;
// Without frames, a screenshot waits for the runner to stop it, up to the headless default.
constexpr std::uint64_t kScreenshotFrameCap = 30000;

// Keys with a DeviceButton of their own; handleKey passes the rest by name. Scancodes are
// positions on the keyboard, so the WASD block stays in place on other layouts. Both Enter keys
// give one button, as do both Ctrl keys, so bindings cannot tell them apart.
std::optional<DeviceButton> keyButton(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
            return DeviceButton::ArrowLeft;
        case SDL_SCANCODE_RIGHT:
            return DeviceButton::ArrowRight;
        case SDL_SCANCODE_UP:
            return DeviceButton::ArrowUp;
        case SDL_SCANCODE_DOWN:
            return DeviceButton::ArrowDown;
        case SDL_SCANCODE_A:
            return DeviceButton::KeyA;
        case SDL_SCANCODE_D:
            return DeviceButton::KeyD;
        case SDL_SCANCODE_W:
            return DeviceButton::KeyW;
        case SDL_SCANCODE_S:
            return DeviceButton::KeyS;
        case SDL_SCANCODE_SPACE:
            return DeviceButton::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return DeviceButton::Enter;
        case SDL_SCANCODE_ESCAPE:
        // Android's back key arrives as this scancode and so acts as Escape.
        case SDL_SCANCODE_AC_BACK:
            return DeviceButton::Escape;
        case SDL_SCANCODE_X:
            return DeviceButton::KeyX;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return DeviceButton::Ctrl;
        case SDL_SCANCODE_P:
            return DeviceButton::KeyP;
        default:
            return std::nullopt;
    }
}

// Buttons not listed here give nothing, and pollEvents then passes them under SDL's own name: the
// left shoulder becomes "PadLeftshoulder".
std::optional<DeviceButton> padButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return DeviceButton::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return DeviceButton::PadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return DeviceButton::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return DeviceButton::PadDown;
        case SDL_CONTROLLER_BUTTON_A:
            return DeviceButton::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return DeviceButton::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return DeviceButton::PadX;
        case SDL_CONTROLLER_BUTTON_START:
            return DeviceButton::PadStart;
        default:
            return std::nullopt;
    }
}

// A device's name of a button as one word of the bindings: "Keypad 5" gives "Keypad5",
// "leftshoulder" gives "Leftshoulder".
std::string oneWord(const char* name) {
    std::string word;
    // A null name gives an empty word, which handleKey takes as a key without a name.
    for (const char* c = name ? name : ""; *c; ++c)
        if (*c != ' ') word += *c;
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// SDL's axis runs from -32768 to 32767, so full left or full up comes out a hair past -1.
float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
}

// True only when every byte reached the file: a write that fails at the close (a full disk)
// counts as failed too.
bool savePng(SDL_Surface* shot, const std::filesystem::path& file) {
    SDL_RWops* out = SDL_RWFromFile(file.string().c_str(), "wb");
    if (!out) return false;
    // The 0 leaves the stream open for us to close, so that the result of the close can be
    // checked. The close also runs after a failed write, or the stream would leak.
    const bool written = IMG_SavePNG_RW(shot, out, 0) == 0;
    const bool closed = SDL_RWclose(out) == 0;
    return written && closed;
}

}  // namespace

// Null means open failed and has logged why; the destructor has then already taken down whatever
// part was started.
std::unique_ptr<Frontend> Frontend::create(const FrontendOptions& options, Log& log) {
    auto frontend = std::make_unique<SdlFrontend>(options, log);
    if (!frontend->open()) return nullptr;
    return frontend;
}

SdlFrontend::SdlFrontend(const FrontendOptions& options, Log& log) : m_options(options), m_log(log) {}

// Brings SDL up in the order its parts need each other. Video, window and renderer are required;
// without gamepads or sound the game still runs. On failure nothing is undone here: the destructor
// copes with a half-opened frontend.
bool SdlFrontend::open() {
    // SDL reads these hints as it sets up video, the renderer and textures, so they are set before
    // that starts.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Touches arrive as touches; the mouse copies SDL makes of them are ignored below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Buttons go by position and not by label: A is the bottom button even on a pad that prints
    // another letter there.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // A full-screen window stays up when the focus moves to another window, for instance on a
    // second monitor.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        m_log.error(std::string("no window can be opened: ") + SDL_GetError());
        return false;
    }
    // Remembered so that the destructor quits only the subsystems that did start.
    m_videoStarted = true;
    m_padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_padsStarted) m_log.warning(std::string("gamepads are not available: ") + SDL_GetError());

    m_window =
        SDL_CreateWindow("Leapling", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_options.windowWidth,
                         m_options.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        m_log.error(std::string("no window can be opened: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, 320, 180);
    // Has to stand between the window and the renderer: it asks the window's display, and SDL
    // reads the driver hint as it creates the renderer.
    preferSoftwareRendererWhereGlIsSoftware(m_window);
    // A screenshot is paced by nothing, so it does not wait for the display.
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (m_options.screenshot ? 0 : SDL_RENDERER_PRESENTVSYNC);
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, flags | SDL_RENDERER_ACCELERATED);
    // The fallback asks for no vsync, which leaves the pacing to the sleep in runWindowed. Both
    // tries ask for render targets, because the screenshot is drawn into one.
    if (!m_sdlRenderer)
        m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!m_sdlRenderer) {
        m_log.error(std::string("no renderer for the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_sdlRenderer, &info);
    // Read back from the renderer, since a driver may not grant the vsync it was asked for.
    m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    m_log.info(std::string("renderer: ") + info.name + (m_vsync ? ", vsync" : ", paced by delay"));

    IMG_Init(IMG_INIT_PNG);
    m_renderer = std::make_unique<SdlRenderer>(m_sdlRenderer, m_log);
    m_renderer->loadSprites(m_options.assetDir / "sprites");

    m_touchControls = TouchControlsPolicy(m_options.touchControls, SDL_GetNumTouchDevices() > 0);
    // May be null when there is no sound, so uses of m_mixer check it first.
    m_mixer = SdlMixer::open(m_options.assetDir / "audio", m_log);
    return true;
}

// Takes down in reverse what open built. Pads close before their subsystem quits, and m_renderer
// goes before the SDL renderer it draws with, because SDL frees a renderer's textures along with
// it. The checks are needed since open may have stopped halfway.
SdlFrontend::~SdlFrontend() {
    for (auto& [id, pad] : m_pads) SDL_GameControllerClose(pad);
    m_renderer.reset();
    if (m_sdlRenderer) SDL_DestroyRenderer(m_sdlRenderer);
    if (m_window) SDL_DestroyWindow(m_window);
    IMG_Quit();
    if (m_padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The mixer, if an output still holds it, closes the audio device when that goes.
}

// Without a mixer the game gets a null output, so it does not have to know whether there is sound.
std::unique_ptr<AudioOutput> SdlFrontend::makeAudioOutput() {
    if (!m_mixer) return std::make_unique<NullAudioOutput>();
    return std::make_unique<SdlAudioOutput>(m_mixer);
}

// The bridge gets the same requests object that the loop reads: a quit, a full-screen change or a
// toast waits there until the frontend picks it up.
std::unique_ptr<PlatformBridge> SdlFrontend::makePlatformBridge() {
    return std::make_unique<SdlPlatformBridge>(m_requests, m_options.packageName, m_log);
}

// Gives 0 from the windowed loop; a screenshot gives 0 when the file was written and 2 when it was
// not.
int SdlFrontend::run(Engine& engine, const FrameHooks& hooks) {
    return m_options.screenshot ? runScreenshot(engine, hooks) : runWindowed(engine, hooks);
}

// The touch-control policy hears of a new scene once, at the first capture after the load, and
// before it is applied to that scene's list.
DrawList SdlFrontend::capture(Engine& engine) {
    DrawList list = DrawList::collect(engine);
    if (engine.sceneLoads() != m_touchControlsScene) {
        m_touchControlsScene = engine.sceneLoads();
        m_touchControls.sceneLoaded(engine.scene());
    }
    m_touchControls.apply(list);
    return list;
}

int SdlFrontend::runWindowed(Engine& engine, const FrameHooks& hooks) {
    WindowedLoop loop(FixedStepClock(Time::kFixedStep, kMaxStepsPerDisplayFrame));
    // Time counts from here, so what start-up took is not made up for in steps.
    loop.last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        FrameResult result = windowedFrame(engine, hooks, loop);
        if (result == FrameResult::Stop) break;
        if (result == FrameResult::Waiting) {
            // Nothing to show: wait for the window to come back, and do not catch up after.
            SDL_WaitEventTimeout(nullptr, 100);
            loop.last = SDL_GetPerformanceCounter();
            loop.clock.reset();
            continue;
        }
        // Vsync paces us when it works; otherwise sleep to the next display frame.
        double period = displayPeriod();
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
        // At 60 Hz the period is 16.7 ms, and a frame done in under 12.5 ms shows that vsync did
        // not hold it back. After 4 ms of work it asks for 12 ms of sleep: the cast drops the
        // fraction, so the request does not exceed the time left.
        if (spent < period * 0.75) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
    }
    return 0;
}

// One display frame: events, then requests, then the fixed steps that are due, then the picture.
// Stop ends the loop. Waiting means the window is minimized and nothing was run or drawn; the
// caller then resets the clock. Shared by the desktop and browser loops, so it must not block for
// long.
SdlFrontend::FrameResult SdlFrontend::windowedFrame(Engine& engine, const FrameHooks& hooks, WindowedLoop& loop) {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    // Runs at the engine's render step: the picture of the frame just simulated.
    auto keepFrame = [&] {
        DrawList next = capture(engine);
        // Ids start over in a new scene: never blend across a load.
        loop.previous = loop.sceneChanged ? next : std::move(loop.current);
        loop.current = std::move(next);
        // A load pending now makes the next kept frame the first of the new scene, and that frame
        // then serves as both ends of the blend.
        loop.sceneChanged = engine.sceneLoadPending();
        loop.haveFrame = true;
    };
    // Steps that keep no picture must still pass on a load, or the next kept frame would be
    // blended with one from the old scene. This only sets the flag; keepFrame is what clears it.
    auto noteLoad = [&] { loop.sceneChanged = loop.sceneChanged || engine.sceneLoadPending(); };
    // Bindings and the capturing flag go to the input map before events are polled, so that keys
    // pressed in this frame are already read by them.
    if (engine.input().bindingsRevision() != m_bindingsRevision) {
        m_bindingsRevision = engine.input().bindingsRevision();
        m_input.setBindings(engine.input().bindings());
    }
    m_input.setCapturing(engine.input().capturing());
    pollEvents(engine);
    if (m_requests->quit) engine.requestQuit();
    // An optional bool: true asks for full screen, false for a window, and empty for no change. It
    // is reset so that the wish is carried out once.
    if (m_requests->fullScreen) {
        SDL_SetWindowFullscreen(m_window, *m_requests->fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        m_requests->fullScreen.reset();
    }
    // Checked after polling, so a close or minimize that has just arrived takes effect before
    // another step runs.
    if (m_closed || engine.quitRequested()) return FrameResult::Stop;
    if (m_minimized) return FrameResult::Waiting;
    Uint64 now = SDL_GetPerformanceCounter();
    // On a display faster than the step rate this can be 0; the loop below is then skipped and the
    // kept frames are drawn again at a new alpha.
    int steps = loop.clock.advance(static_cast<double>(now - loop.last) / ticksPerSecond);
    loop.last = now;
    bool running = true;
    for (int i = 0; i < steps && running; ++i) {
        // Input is handed over once per step and not once per display frame, ahead of the hook and
        // the step itself.
        m_input.flush(engine.input());
        if (hooks.beforeFrame) hooks.beforeFrame(loop.frame);
        // With 5 steps due, steps 3 and 4 are kept and end up as previous and current. With 1 due,
        // the current frame of the last display frame moves to previous.
        bool keep = i >= steps - 2;  // only the last two steps are ever drawn
        engine.step(keep ? std::function<void()>(keepFrame) : std::function<void()>(noteLoad));
        if (hooks.afterFrame && !hooks.afterFrame(loop.frame)) running = false;
        // Counts engine steps, not displayed pictures, and runs on across display frames.
        ++loop.frame;
        // The step itself may have asked to quit. The steps still due are then dropped, and the
        // function returns without drawing.
        if (m_requests->quit) engine.requestQuit();
        if (engine.quitRequested()) running = false;
    }
    if (!running) return FrameResult::Stop;
    // The picture lies between the last two kept frames, so it trails the simulation by up to a
    // step; in return motion stays even when step and display rates differ.
    if (loop.haveFrame)
        m_renderer->draw(DrawInterpolator::blend(loop.previous, loop.current, static_cast<float>(loop.clock.alpha())),
                         currentToasts(), nullptr);
    SDL_RenderPresent(m_sdlRenderer);
    if (loop.haveFrame && !m_firstFrameDrawn) {
        // A mark for start-up timing, from outside the process or the page.
        m_firstFrameDrawn = true;
#ifdef __EMSCRIPTEN__
        EM_ASM(console.log("leapling: first frame drawn at " + performance.now().toFixed(1) + " ms"));
#else
        m_log.info("first frame drawn");
#endif
    }
    if (m_mixer && loop.haveFrame) m_mixer->frameDrawn();
    if (m_mixer) m_mixer->reportUnderruns();
    return FrameResult::Drawn;
}

#ifdef __EMSCRIPTEN__
// Returns at once, after which the browser calls windowedFrame for its display frames. The hooks
// and the stopped callback are moved into m_browserLoop to outlive this call. The engine is held
// by pointer and the callbacks hold this frontend, so both must live until the loop stops.
void SdlFrontend::runFromBrowser(Engine& engine, FrameHooks hooks, std::function<void()> stopped) {
    m_browserLoop = std::make_unique<BrowserLoop>(BrowserLoop{
        &engine, std::move(hooks), std::move(stopped),
        WindowedLoop(FixedStepClock(Time::kFixedStep, kMaxStepsPerDisplayFrame))});
    m_browserLoop->loop.last = SDL_GetPerformanceCounter();
    // A hidden page gets no display callbacks, so its pause cannot wait for the next frame.
    emscripten_set_visibilitychange_callback(
        this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* user) -> EM_BOOL {
            auto* self = static_cast<SdlFrontend*>(user);
            self->m_minimized = e->hidden != 0;
            // Keys let go while the page is hidden may send no release here, and would stay held.
            if (self->m_minimized) self->m_input.releaseAll();
            if (self->m_browserLoop) self->updateApplicationPause(*self->m_browserLoop->engine);
            if (self->m_mixer) self->m_mixer->pauseDevice(self->m_minimized);
            self->m_log.info(self->m_minimized ? "page hidden: the game goes to the background"
                                               : "page shown again");
            return false;
        });
    emscripten_set_main_loop_arg(
        [](void* user) {
            auto* self = static_cast<SdlFrontend*>(user);
            BrowserLoop& b = *self->m_browserLoop;
            // The display callback runs only for a shown page: a "shown" the page missed.
            if (self->m_minimized && EM_ASM_INT({ return document.hidden ? 1 : 0; }) == 0) {
                // The engine is not told here: pollEvents, which windowedFrame calls next, ends by
                // passing on the new pause state.
                self->m_minimized = false;
                if (self->m_mixer) self->m_mixer->pauseDevice(false);
                self->m_log.info("page shown again");
            }
            FrameResult result = self->windowedFrame(*b.engine, b.hooks, b.loop);
            if (result == FrameResult::Waiting) {
                b.loop.last = SDL_GetPerformanceCounter();
                b.loop.clock.reset();
            } else if (result == FrameResult::Stop) {
                // Both browser callbacks carry a bare pointer to this frontend, so they are
                // removed before stopped runs, as that may let go of it.
                emscripten_cancel_main_loop();
                emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
                // Moved to a local first, so that the function stays alive while it runs even if
                // it destroys the loop state that b refers to.
                auto stopped = std::move(b.stopped);
                if (stopped) stopped();
            }
        },
        this, 0, 0);
}
#else
// Off the web this blocks until the loop is over, and stopped runs before it returns.
void SdlFrontend::runFromBrowser(Engine& engine, FrameHooks hooks, std::function<void()> stopped) {
    run(engine, hooks);
    if (stopped) stopped();
}
#endif

// Steps the engine without a clock or device input, draws the last kept frame into an off-screen
// texture and saves that. Without a frame count it goes on until afterFrame gives false, the
// engine quits or the cap is reached.
int SdlFrontend::runScreenshot(Engine& engine, const FrameHooks& hooks) {
    const std::filesystem::path& file = *m_options.screenshot;
    const std::uint64_t frames = m_options.frames.value_or(kScreenshotFrameCap);
    DrawList last;
    bool haveFrame = false;
    for (std::uint64_t f = 0; f < frames; ++f) {
        // The window stays responsive, but only the script drives the game.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (hooks.beforeFrame) hooks.beforeFrame(f);
        // With a count of 100 only f = 99 is captured. Without a count the run may end at
        // whichever step comes next, so they are all captured.
        bool keep = !m_options.frames || f + 1 == frames;
        engine.step(keep ? std::function<void()>([&] {
            last = capture(engine);
            haveFrame = true;
        })
                         : std::function<void()>());
        bool more = !hooks.afterFrame || hooks.afterFrame(f);
        if (!more || engine.quitRequested()) break;
    }
    // With a count of 0, or a run that ended before its last frame, nothing was kept; the engine's
    // present state is captured instead.
    if (!haveFrame) last = capture(engine);

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_sdlRenderer, &w, &h);
    SDL_Texture* target =
        SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Surface* shot =
        target ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    // Stays false if the texture, the surface, the read or the file fails, so these share the one
    // error message and result 2.
    bool saved = false;
    if (shot) {
        m_renderer->draw(last, currentToasts(), target);
        // The read takes its pixels from the current target, so the target is set again, whatever
        // draw left behind.
        SDL_SetRenderTarget(m_sdlRenderer, target);
        if (SDL_RenderReadPixels(m_sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                 shot->pitch) == 0)
            saved = savePng(shot, file);
        SDL_SetRenderTarget(m_sdlRenderer, nullptr);
    }
    if (!saved) m_log.error("cannot write the screenshot " + file.string() + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    if (target) {
        // The saved picture is shown in the window too. A texture cannot be copied onto itself, so
        // the window has to be the target again.
        SDL_SetRenderTarget(m_sdlRenderer, nullptr);
        SDL_RenderCopy(m_sdlRenderer, target, nullptr, nullptr);
        SDL_RenderPresent(m_sdlRenderer);
        SDL_DestroyTexture(target);
    }
    return saved ? 0 : 2;
}

// Empties SDL's queue. Input goes into m_input, where it waits for the flush before a step; window
// events only change m_closed, m_minimized and m_focused. The pause is worked out once at the end,
// so a focus lost and regained within one poll does not reach the engine.
void SdlFrontend::pollEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                m_closed = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                m_minimized = true;
                m_input.releaseAll();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                m_minimized = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        m_focused = false;
                        m_input.releaseAll();  // keys let go elsewhere never come back to us
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        m_focused = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        m_minimized = true;
                        m_input.releaseAll();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        m_minimized = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                handleKey(e.key);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    m_input.pointerDown(InputMap::kMousePointer,
                                        windowToCanvas(float(e.button.x), float(e.button.y), false));
                else
                    m_input.pointerUp(InputMap::kMousePointer,
                                      windowToCanvas(float(e.button.x), float(e.button.y), false));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                m_input.pointerMove(InputMap::kMousePointer,
                                    windowToCanvas(float(e.motion.x), float(e.motion.y), false));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Made from both the touch device and the finger, so that two fingers are two
                // pointers.
                std::int64_t id = InputMap::touchPointerId(e.tfinger.touchId, e.tfinger.fingerId);
                // SDL gives finger positions as fractions of the window from 0 to 1, hence the
                // true.
                Vec2 p = windowToCanvas(e.tfinger.x, e.tfinger.y, true);
                if (e.type == SDL_FINGERDOWN) {
                    m_touchControls.touchUsed();
                    m_input.pointerDown(id, p);
                } else if (e.type == SDL_FINGERMOTION) {
                    m_input.pointerMove(id, p);
                } else {
                    m_input.pointerUp(id, p);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // In this event which is a device index, while the other gamepad events carry an
                // instance id. m_pads is therefore keyed by the instance id, asked from the opened
                // pad.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    // SDL counts how often a pad was opened, so this close gives back only the
                    // second opening and the handle in m_pads stays valid.
                    if (m_pads.count(id))
                        SDL_GameControllerClose(pad);  // already open (added twice at start)
                    else
                        m_pads[id] = pad;
                    m_log.info(std::string("gamepad connected: ") +
                               (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = m_pads.find(e.cdevice.which); it != m_pads.end()) {
                    SDL_GameControllerClose(it->second);
                    m_pads.erase(it);
                    m_input.removeDevice(e.cdevice.which);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (e.type == SDL_CONTROLLERBUTTONDOWN) m_touchControls.keyboardOrPadUsed();
                if (auto b = padButton(e.cbutton.button)) {
                    m_input.button(e.cbutton.which, *b, e.type == SDL_CONTROLLERBUTTONDOWN);
                } else if (const char* name = SDL_GameControllerGetStringForButton(
                               static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
                    m_input.button(e.cbutton.which, "Pad" + oneWord(name), e.type == SDL_CONTROLLERBUTTONDOWN);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    auto it = m_pads.find(e.caxis.which);
                    // Motion still queued from a pad that is already closed is dropped.
                    if (it == m_pads.end()) break;
                    // An event reports one axis only, so both are read to give the stick's whole
                    // position.
                    float x = axis(it->second, SDL_CONTROLLER_AXIS_LEFTX),
                          y = axis(it->second, SDL_CONTROLLER_AXIS_LEFTY);
                    // A stick must pass half its travel to count as used, so one that drifts at
                    // rest does not pass for a player who has picked up the pad.
                    if (std::fabs(x) > 0.5f || std::fabs(y) > 0.5f) m_touchControls.keyboardOrPadUsed();
                    m_input.stick(e.caxis.which, x, y);
                }
                break;
            default:
                break;
        }
    }
    updateApplicationPause(engine);
}

void SdlFrontend::handleKey(const SDL_KeyboardEvent& e) {
    bool down = e.type == SDL_KEYDOWN;
    if (down && !e.repeat) {
        bool alt = (e.keysym.mod & KMOD_ALT) != 0;
        // Reached only on a fresh press, so holding the key does not flip the window back and
        // forth.
        if (e.keysym.scancode == SDL_SCANCODE_F11 || (alt && e.keysym.scancode == SDL_SCANCODE_RETURN)) {
            // The desktop flag includes the bit of plain full screen, so this is true for either
            // kind.
            bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
    }
    if (e.repeat) return;
    auto b = keyButton(e.keysym.scancode);
    // Other keys go by name: a rebound action may sit on any of them.
    std::string name = b ? std::string() : oneWord(SDL_GetScancodeName(e.keysym.scancode));
    // SDL gives an empty name to a key it does not know, and such a key could not be bound.
    if (!b && name.empty()) return;
    if (down) m_touchControls.keyboardOrPadUsed();
    if (b)
        m_input.button(InputMap::kKeyboard, *b, down);
    else
        m_input.button(InputMap::kKeyboard, name, down);
}

// Passes on the state as it is and not a change of it, at the end of each poll.
void SdlFrontend::updateApplicationPause(Engine& engine) {
#ifdef __EMSCRIPTEN__
    // A page loses focus to its own browser's address bar and tools: only a hidden tab (or a
    // locked phone) is a trip to the background.
    engine.applicationPause(m_minimized);
#else
    engine.applicationPause(m_minimized || !m_focused);
#endif
}

// Mouse positions come in window units but the layout works in output pixels, which differ on a
// high-DPI display: with a window 1000 wide and an output 2000 wide, x = 250 is pixel 500.
// Normalised touches need only the output size. The max guards against dividing by a window size
// of 0.
Vec2 SdlFrontend::windowToCanvas(float x, float y, bool normalised) const {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(m_sdlRenderer, &outW, &outH);
    SDL_GetWindowSize(m_window, &winW, &winH);
    Vec2 px = normalised ? Vec2{x * outW, y * outH}
                         : Vec2{x * outW / std::max(1, winW), y * outH / std::max(1, winH)};
    return m_renderer->layout().windowToCanvas(px, m_renderer->canvasSize());
}

// Goes the way of windowToCanvas backwards and gives a rectangle in the window units that mouse
// events use. Nothing is returned for a widget that is missing, inactive, hidden by the
// touch-control policy, or without a UIRect on a canvas.
std::optional<Frontend::WindowRect> SdlFrontend::widgetOnScreen(Engine& engine, std::string_view name) const {
    GameObject* go = engine.scene().find(name);
    if (!go || !go->activeInHierarchy() || m_touchControls.hides(*go)) return std::nullopt;
    const UIRect* rect = go->getComponent<UIRect>();
    if (!rect || !rect->canvas()) return std::nullopt;
    ScreenLayout::Rect out = m_renderer->layout().canvasToWindow(rect->canvasRect(), m_renderer->canvasSize());
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(m_sdlRenderer, &outW, &outH);
    SDL_GetWindowSize(m_window, &winW, &winH);
    // With an output 2000 wide and a window 1000 wide this is 0.5.
    float sx = static_cast<float>(winW) / static_cast<float>(std::max(1, outW));
    float sy = static_cast<float>(winH) / static_cast<float>(std::max(1, outH));
    return WindowRect{out.x * sx, out.y * sy, out.w * sx, out.h * sy};
}

// Also drops outdated toasts from the shared queue. It stops at the first that is still due, so
// toasts must be queued in the order they were shown, with times from SDL_GetTicks64.
std::vector<SdlRenderer::Toast> SdlFrontend::currentToasts() {
    std::uint64_t now = SDL_GetTicks64();
    auto& toasts = m_requests->toasts;
    while (!toasts.empty() && now - toasts.front().shownAtMs > kToastMs) toasts.pop_front();
    std::vector<SdlRenderer::Toast> out;
    for (const auto& t : toasts) {
        // The min keeps the unsigned subtraction from wrapping round. At 1850 ms a toast has 150
        // ms left, which gives 150 / 300 = 0.5; with 300 ms or more left it is held at 1.
        std::uint64_t left = kToastMs - std::min(kToastMs, now - t.shownAtMs);
        out.push_back({t.text, std::min(1.0f, static_cast<float>(left) / kToastFadeMs)});
    }
    return out;
}

// Asked anew for each frame, since the window may have moved to another monitor. SDL reports a
// rate of 0 when it does not know it, and 60 Hz is then assumed.
double SdlFrontend::displayPeriod() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

}  // namespace leap::sdl

/*
 * Opens an SDL2 window with an OpenGL 3.3 core context and turns SDL's event queue into the
 * engine's window events. Open must succeed first: it loads the SDL library, through which the
 * other methods make their calls, and it undoes its own partial work on failure. The window, the
 * context and the finger being followed live in State, which PollEvents updates and the destructor
 * reads to tear everything down.
 */
#include "platform/window/GameWindow.h"

#include <cstring>

#include <GL/glcorearb.h>
#include <SDL2/SDL.h>

#include "platform/base/GlVersion.h"
#include "platform/window/DrawableMapping.h"
#include "platform/window/SdlLibrary.h"

namespace nw {

// Open sets window and context before it constructs the GameWindow, so both are non-null in any
// window it returns.
struct GameWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The finger that is the primary pointer, valid while fingerActive.
    SDL_FingerID pointerFinger = 0;
    // Set when a finger lands and cleared when that same finger lifts; in between, other fingers
    // are ignored.
    bool fingerActive = false;
};

namespace {

// SDL2's functions; only reached once Open has loaded the library.
const sdl::Api& Sdl() {
    return sdl::Get();
}

// The version of the current context, as its glGetString reports it.
GlVersion ContextVersion() {
    // Looked up at run time, which needs a current context; Open calls this right after
    // GL_CreateContext, which makes the new one current.
    const auto getString =
        reinterpret_cast<PFNGLGETSTRINGPROC>(Sdl().GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return {};
    return ParseGlVersion(reinterpret_cast<const char*>(getString(GL_VERSION)));
}

// Maps the key's symbol, not its place on the keyboard. On a French AZERTY layout the key where
// QWERTY has W sends SDLK_z and so arrives as Other.
WindowKey ToWindowKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return WindowKey::Up;
        case SDLK_DOWN:
            return WindowKey::Down;
        case SDLK_LEFT:
            return WindowKey::Left;
        case SDLK_RIGHT:
            return WindowKey::Right;
        case SDLK_w:
            return WindowKey::W;
        case SDLK_a:
            return WindowKey::A;
        case SDLK_s:
            return WindowKey::S;
        case SDLK_d:
            return WindowKey::D;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the Android back key
            return WindowKey::Escape;
        case SDLK_F1:
            return WindowKey::F1;
        case SDLK_F2:
            return WindowKey::F2;
        case SDLK_F5:
            return WindowKey::F5;
        case SDLK_F12:
            return WindowKey::F12;
        // Unlisted keys are still delivered, as Other, so PollEvents reports their presses and
        // releases too.
        default:
            return WindowKey::Other;
    }
}

// Tears down what a failed Open had created so far.
void Release(SDL_Window* window, SDL_GLContext context) {
    // The context goes before its window, and the video subsystem last. SDL counts subsystem
    // users, so this must run once for each successful InitSubSystem.
    if (context != nullptr) Sdl().GL_DeleteContext(context);
    if (window != nullptr) Sdl().DestroyWindow(window);
    Sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

GameWindow::GameWindow(std::unique_ptr<State> state) : state_(std::move(state)) {}

GameWindow::~GameWindow() {
    Release(state_->window, state_->context);
}

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    if (sdl::Load(error) == nullptr) return nullptr;
    // Ctrl+C keeps its default meaning (end the process) instead of becoming a quit event that
    // only a polling loop would notice. Mouse clicks must not also arrive as fake touches.
    Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The hints above come first because SDL decides on its signal handlers while it starts up. A
    // failed start leaves nothing to give back, so this path returns without Release.
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display available: ") + Sdl().GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drawing off screen: good enough for a hidden window
    // (tests, screenshots), but a window meant to be seen has nowhere to appear.
    const char* driver = Sdl().GetCurrentVideoDriver();
    if (!options.hidden && driver != nullptr && std::strcmp(driver, "offscreen") == 0) {
        error = "no display available";
        Release(nullptr, nullptr);
        return nullptr;
    }

    // Attributes are global to SDL and are read when the window and context are created, so they
    // are cleared of earlier settings and set before CreateWindow.
    Sdl().GL_ResetAttributes();
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    Sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    Sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // With high DPI allowed, the drawable can have more pixels than the window has points, which
    // is why PollEvents tracks both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window =
        Sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                           options.width, options.height, flags);
    if (window == nullptr) {
        // The error text is copied before Release, whose SDL calls could replace it.
        error = std::string("OpenGL 3.3 core not available: ") + Sdl().GetError();
        Release(nullptr, nullptr);
        return nullptr;
    }
    SDL_GLContext context = Sdl().GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("OpenGL 3.3 core not available: ") + Sdl().GetError();
        Release(window, nullptr);
        return nullptr;
    }
    // Some drivers hand out an older or compatibility context despite the request.
    const GlVersion version = ContextVersion();
    // A context marked embedded is refused whatever its number. Both objects exist by now, so
    // Release gets both.
    if (version.GetNumber() < 33 || version.embedded) {
        error = "OpenGL 3.3 core not available: the driver offers only version " +
                std::to_string(version.major) + "." + std::to_string(version.minor);
        Release(window, context);
        return nullptr;
    }
    // Swaps do not wait for the display's refresh, so SwapBuffers does not pace the frames. The
    // setting belongs to the current context and therefore follows its creation.
    Sdl().GL_SetSwapInterval(0);

    auto state = std::make_unique<State>();
    state->window = window;
    state->context = context;
    return std::unique_ptr<GameWindow>(new GameWindow(std::move(state)));
}

// A non-null result does not prove that the driver supports the function: some platforms return an
// address for any name.
void* GameWindow::GetGlFunction(const char* name) {
    return Sdl().GL_GetProcAddress(name);
}

// Drains the whole queue and appends to out without clearing it, so the caller empties the vector
// between calls if it wants only new events.
void GameWindow::PollEvents(std::vector<WindowEvent>& out) {
    int windowWidth = 0;
    int windowHeight = 0;
    Sdl().GetWindowSize(state_->window, &windowWidth, &windowHeight);
    // For an 800x600 window with a 1600x1200 drawable, a click at (100, 50) becomes x = 100 * 2 =
    // 200 and y = 1200 - 50 * 2 = 1100.
    DrawableMapping mapping;
    mapping.windowSize = Vector2(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    mapping.drawableSize =
        Vector2(static_cast<float>(GetDrawableWidth()), static_cast<float>(GetDrawableHeight()));

    SDL_Event event;
    while (Sdl().PollEvent(&event) != 0) {
        WindowEvent windowEvent;
        // Inside this switch, break leads to the push_back below, while continue moves the loop to
        // the next SDL event and drops this one.
        switch (event.type) {
            case SDL_QUIT:
                windowEvent.type = WindowEvent::Type::Quit;
                break;
            case SDL_WINDOWEVENT:
                // SDL normally follows the closing of the last window with SDL_QUIT, so one close
                // can put two Quit events in out.
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    windowEvent.type = WindowEvent::Type::Quit;
                } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Later pointer events in this batch already use the new size.
                    Sdl().GetWindowSize(state_->window, &windowWidth, &windowHeight);
                    mapping.windowSize =
                        Vector2(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
                    mapping.drawableSize = Vector2(static_cast<float>(GetDrawableWidth()),
                                                   static_cast<float>(GetDrawableHeight()));
                    windowEvent.type = WindowEvent::Type::Resized;
                    // For Resized, position carries the new drawable size in pixels, not a point.
                    windowEvent.position = mapping.drawableSize;
                } else {
                    continue;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as synthetic mouse events; the finger events cover them.
                if (event.button.which == SDL_TOUCH_MOUSEID ||
                    event.button.button != SDL_BUTTON_LEFT)
                    continue;
                windowEvent.type = event.type == SDL_MOUSEBUTTONDOWN
                                       ? WindowEvent::Type::PointerDown
                                       : WindowEvent::Type::PointerUp;
                windowEvent.position = mapping.FromWindowPoint(static_cast<float>(event.button.x),
                                                               static_cast<float>(event.button.y));
                windowEvent.kind = PointerKind::Mouse;
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) continue;
                windowEvent.type = WindowEvent::Type::PointerMove;
                windowEvent.position = mapping.FromWindowPoint(static_cast<float>(event.motion.x),
                                                               static_cast<float>(event.motion.y));
                windowEvent.kind = PointerKind::Mouse;
                break;
            case SDL_FINGERDOWN:
                // A second finger is dropped here. If the first then lifts, the second still does
                // not take over: its moves and release fail the check below until it touches down
                // anew.
                if (state_->fingerActive) continue;
                state_->fingerActive = true;
                state_->pointerFinger = event.tfinger.fingerId;
                windowEvent.type = WindowEvent::Type::PointerDown;
                windowEvent.position = mapping.FromNormalized(event.tfinger.x, event.tfinger.y);
                windowEvent.kind = PointerKind::Touch;
                break;
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                if (!state_->fingerActive || event.tfinger.fingerId != state_->pointerFinger)
                    continue;
                if (event.type == SDL_FINGERUP) {
                    state_->fingerActive = false;
                    windowEvent.type = WindowEvent::Type::PointerUp;
                } else {
                    windowEvent.type = WindowEvent::Type::PointerMove;
                }
                windowEvent.position = mapping.FromNormalized(event.tfinger.x, event.tfinger.y);
                windowEvent.kind = PointerKind::Touch;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat would turn one held key into many presses.
                if (event.key.repeat != 0) continue;
                windowEvent.type = event.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown
                                                             : WindowEvent::Type::KeyUp;
                windowEvent.key = ToWindowKey(event.key.keysym.sym);
                break;
            default:
                continue;
        }
        out.push_back(windowEvent);
    }
}

// Asks SDL on each call instead of keeping a copy, so the size is current even before PollEvents
// has seen the resize.
int GameWindow::GetDrawableWidth() const {
    int width = 0;
    Sdl().GL_GetDrawableSize(state_->window, &width, nullptr);
    return width;
}

int GameWindow::GetDrawableHeight() const {
    int height = 0;
    Sdl().GL_GetDrawableSize(state_->window, nullptr, &height);
    return height;
}

void GameWindow::SwapBuffers() {
    Sdl().GL_SwapWindow(state_->window);
}

}  // namespace nw

// Window, frame pacing and mouse events. The picture is always drawn into an 800x600 target
// texture; present() scales it into the window with black bars where the window's shape
// differs, keeping a readable copy (with the debug lines) where tests or the runner need one.

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <iostream>

#include "platform/draw_list.h"
#include "platform/platform_state.h"

namespace platform {
namespace detail {

State& state() {
    static State s;
    return s;
}

namespace {

// Window coordinates (as SDL reports the mouse) to picture coordinates.
void windowToPicture(int wx, int wy, int& px, int& py) {
    State& s = state();
    int winW = 0, winH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(s.window, &winW, &winH);
    SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
    double fx = winW > 0 ? double(wx) * outW / winW : wx;
    double fy = winH > 0 ? double(wy) * outH / winH : wy;
    SDL_Rect r = pictureRect();
    px = int(std::floor((fx - r.x) * kPictureWidth / r.w));
    py = int(std::floor((fy - r.y) * kPictureHeight / r.h));
}

int buttonBit(Uint8 sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return MouseLeft;
    if (sdlButton == SDL_BUTTON_RIGHT) return MouseRight;
    return 0;
}

// Input a scene may answer with a fade or a double click keeps frames coming for a while.
constexpr int kAwakeAfterInput = 30;

void handleEvent(const SDL_Event& e) {
    State& s = state();
    switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: stayAwake(kAwakeAfterInput); break;
    default: break;
    }
    switch (e.type) {
    case SDL_QUIT: s.closed = true; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.closed = true;
        // The window shows the picture again after being uncovered, resized or restored.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
            s.showAgain = true;
        // A button released while another window had the focus would otherwise stay held.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.buttonsHeld = 0;
        break;
    case SDL_MOUSEMOTION: windowToPicture(e.motion.x, e.motion.y, s.mouseX, s.mouseY); break;
    case SDL_MOUSEBUTTONDOWN:
        windowToPicture(e.button.x, e.button.y, s.mouseX, s.mouseY);
        s.buttonsHeld |= buttonBit(e.button.button);
        s.buttonsPressed |= buttonBit(e.button.button);
        break;
    case SDL_MOUSEBUTTONUP:
        windowToPicture(e.button.x, e.button.y, s.mouseX, s.mouseY);
        s.buttonsHeld &= ~buttonBit(e.button.button);
        break;
    case SDL_MOUSEWHEEL:
        s.wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        break;
    case SDL_KEYDOWN:
        keyDown(e);
        textFieldEvent(e);
        break;
    case SDL_TEXTINPUT: textFieldEvent(e); break;
    default: break;
    }
}

// True when the renderer draws through OpenGL that a CPU rasterises (llvmpipe and the like,
// as on a virtual display). SDL's own software renderer is far cheaper there.
bool rasterisedOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string(info.name).find("opengl") == std::string::npos)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    std::string n = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"})
        if (n.find(soft) != std::string::npos) return true;
    return false;
}

void takeScriptFrame() {
    State& s = state();
    s.buttonsPressed = 0;
    s.keysPressed = 0;
    if (s.scriptPos >= s.script.size()) {
        s.buttonsHeld = 0;
        return;
    }
    InputFrame f = s.script[s.scriptPos++];
    s.mouseX = f.x;
    s.mouseY = f.y;
    s.buttonsHeld = f.buttons & (MouseLeft | MouseRight);
    s.buttonsPressed = f.taps & (MouseLeft | MouseRight);
    s.wheel += f.wheel;
    s.keysPressed = keysBesideTextField(f.keys);
    if (!f.text.empty()) textFieldTyped(f.text);
    if (f.close) s.closed = true;
    if (s.scriptPos == s.script.size()) {
        s.script.clear();
        s.scriptPos = 0;
    }
}

}  // namespace

void prepareTexture(SDL_Texture* texture, bool useBright, bool opaque, bool alphaBaked) {
    State& s = state();
    if (useBright)
        SDL_SetTextureColorMod(texture, Uint8(s.brightR), Uint8(s.brightG), Uint8(s.brightB));
    else
        SDL_SetTextureColorMod(texture, 255, 255, 255);
    switch (s.blend) {
    case Blend::None:
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, 255);
        break;
    case Blend::Alpha:
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, alphaBaked ? 255 : Uint8(s.blendStrength));
        break;
    case Blend::Add:
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
        SDL_SetTextureAlphaMod(texture, alphaBaked ? 255 : Uint8(s.blendStrength));
        break;
    }
}

void prepareShape(Color c) {
    State& s = state();
    Uint8 alpha = 255;
    switch (s.blend) {
    case Blend::None: SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE); break;
    case Blend::Alpha:
        SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
        alpha = Uint8(s.blendStrength);
        break;
    case Blend::Add:
        SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_ADD);
        alpha = Uint8(s.blendStrength);
        break;
    }
    auto clampByte = [](int v) { return Uint8(std::clamp(v, 0, 255)); };
    SDL_SetRenderDrawColor(s.renderer, clampByte(c.r), clampByte(c.g), clampByte(c.b), alpha);
}

}  // namespace detail

using namespace detail;

bool init(const Options& options) {
    State& s = state();
    if (s.initialised) return true;
    s.options = options;
    // Pictures are decoded into buffers of megabytes that come and go with every scene. Keeping
    // them in the heap instead of fresh mappings spares a page fault per 4 KiB each time.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    if (options.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::cerr << "kolvaro: cannot start video: " << SDL_GetError() << "\n";
        return false;
    }
    // Hidden until its renderer is settled: trying the accelerated renderer and falling back
    // to software recreates the window underneath, and a window shown meanwhile would be
    // found (by the desktop, a test's xdotool) and then vanish.
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    s.window = SDL_CreateWindow("kolvaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.windowWidth, 200),
                                std::max(options.windowHeight, 150), windowFlags);
    if (!s.window) {
        std::cerr << "kolvaro: cannot open the window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(s.window, 200, 150);
    if (!options.headless) {
        s.renderer = SDL_CreateRenderer(
            s.window, -1,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (s.renderer && rasterisedOnCpu(s.renderer)) {
            // Without a GPU, draw in software and hand the window its pixels directly.
            SDL_DestroyRenderer(s.renderer);
            s.renderer = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (!s.renderer)
        s.renderer =
            SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (s.renderer) {
        SDL_RendererInfo info;
        s.softwareRenderer =
            SDL_GetRendererInfo(s.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        // In software the picture takes the window's own format, so showing it is a plain copy.
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (s.softwareRenderer && SDL_GetWindowPixelFormat(s.window) == SDL_PIXELFORMAT_RGB888)
            format = SDL_PIXELFORMAT_RGB888;
        // A window larger than the picture (a high-density screen) draws it at twice the size.
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
        s.pixelScale = outW > kPictureWidth || outH > kPictureHeight ? 2 : 1;
        for (SDL_Texture** t : {&s.picture, &s.presented})
            *t = SDL_CreateTexture(s.renderer, format, SDL_TEXTUREACCESS_TARGET,
                                   kPictureWidth * s.pixelScale, kPictureHeight * s.pixelScale);
    }
    if (!s.renderer || !s.picture || !s.presented) {
        std::cerr << "kolvaro: cannot draw: " << SDL_GetError() << "\n";
        if (s.picture) SDL_DestroyTexture(s.picture);
        if (s.presented) SDL_DestroyTexture(s.presented);
        if (s.renderer) SDL_DestroyRenderer(s.renderer);
        SDL_DestroyWindow(s.window);
        s = State{};
        SDL_Quit();
        return false;
    }
    s.initialised = true;
    if (!options.headless) SDL_ShowWindow(s.window);
    SDL_StopTextInput();
    for (SDL_Texture* t : {s.presented, s.picture}) {
        SDL_SetRenderTarget(s.renderer, t);
        SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
        SDL_RenderClear(s.renderer);
    }
    drawInto(s.picture);
    s.random.seed(std::random_device{}());
    s.tickZero = std::chrono::steady_clock::now();
    initText();
    initSound();
    return true;
}

void shutdown() {
    State& s = state();
    if (!s.initialised) return;
    shutdownTextFields();
    shutdownImages();
    shutdownText();
    shutdownSound();
    shutdownDrawList();
    SDL_DestroyTexture(s.picture);
    SDL_DestroyTexture(s.presented);
    SDL_DestroyRenderer(s.renderer);
    SDL_DestroyWindow(s.window);
    SDL_Quit();
    s = State{};
}

bool isHeadless() {
    return state().options.headless;
}
const Options& options() {
    return state().options;
}

bool processMessages() {
    State& s = state();
    if (s.frameHook) {
        auto hook = s.frameHook;  // the hook may replace itself
        hook(s.frames);
    }
    if (!s.initialised) return false;
    if (scripted()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                s.closed = true;
        }
        if (!s.closed) takeScriptFrame();
        ++s.virtualTicks;
        s.wakeTick = -1;
        if (s.awaitingWorker && !s.lastFrameShown)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else {
        s.buttonsPressed = 0;
        s.keysPressed = 0;
        waitForWork(handleEvent);
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
    }
    s.presentedSinceWake = false;
    s.awaitingWorker = false;
    return !s.closed;
}

bool pumpWindowEvents() {
    State& s = state();
    if (!s.initialised || s.closed) return !s.closed;
    SDL_PumpEvents();
    SDL_Event events[16];
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
        int taken = 0;
        while ((taken = SDL_PeepEvents(events, 16, SDL_GETEVENT, type, type)) > 0) {
            for (int i = 0; i < taken; ++i) {
                const SDL_Event& e = events[i];
                if (!scripted()) {
                    handleEvent(e);
                } else if (e.type == SDL_QUIT ||
                           (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                    s.closed = true;
                }
            }
        }
    }
    return !s.closed;
}

bool windowClosed() {
    return state().closed;
}
void requestClose() {
    state().closed = true;
}

void setDrawBright(int r, int g, int b) {
    State& s = state();
    s.brightR = std::clamp(r, 0, 255);
    s.brightG = std::clamp(g, 0, 255);
    s.brightB = std::clamp(b, 0, 255);
}

void setBlend(Blend mode, int strength) {
    State& s = state();
    s.blend = mode;
    s.blendStrength = std::clamp(strength, 0, 255);
}

void mousePosition(int& x, int& y) {
    x = state().mouseX;
    y = state().mouseY;
}

int mouseButtons() {
    return state().buttonsHeld | state().buttonsPressed;
}

KeySet keysPressed() {
    return state().keysPressed;
}

int takeWheel() {
    int w = state().wheel;
    state().wheel = 0;
    return w;
}

}  // namespace platform

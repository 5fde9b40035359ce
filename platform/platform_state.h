#pragma once
// Private to platform/*.cpp: the SDL objects and bookkeeping that the role files share. Nothing
// outside platform/ includes this header.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace platform::detail {

constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;

struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// One image handle. `plain` is the picture as loaded; `keyed` is the same picture with its pure
// green pixels made transparent, or null when it has none (then `plain` serves both ways).
struct ImageEntry {
    TexturePtr plain;
    TexturePtr keyed;
    int width = 0;  // in picture units, as drawn
    int height = 0;
    int pixelWidth = 0;  // of the textures: twice the size for a picture read at the scale of 2
    int pixelHeight = 0;
    // Where it was read from, to read it again at another pixel scale: the run-folder name and,
    // for a cell of a sheet, its number, the sheet's cells across and the cell's size in units.
    std::string source;
    int cell = -1;
    int across = 0, cellWidth = 0, cellHeight = 0;
    bool opaque = false;  // every pixel of `plain` has full alpha: drawn plainly it is a copy
    // With the software renderer only: the pixels (ARGB) of `plain` and `keyed`, from which
    // tinted copies are made (see images.cpp).
    std::vector<std::uint32_t> plainPixels;
    std::vector<std::uint32_t> keyedPixels;
};

struct State {
    bool initialised = false;
    Options options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool softwareRenderer = false;
    // Pixels of the picture to a unit of its 800x600 coordinates: 1, or 2 while the window is
    // larger than 800x600 (pictures, text and shapes are then drawn at twice the size).
    int pixelScale = 1;
    SDL_Texture* picture = nullptr;    // the 800x600 target every draw goes to
    SDL_Texture* presented = nullptr;  // copy of the picture as last shown, debug text included
    bool presentedCopy = true;         // `presented` holds the last presented picture
    bool closed = false;
    long frames = 0;
    std::chrono::steady_clock::time_point nextFrameDue{};

    // Frames shown and the loop's sleep between them (frame_clock.cpp).
    long shown = 0;                   // frames whose picture was shown
    bool showAgain = true;            // the window needs the picture again (exposed, resized, new)
    long debugLinesAdded = 0;         // debugText() calls so far
    long debugLinesShown = 0;         // debugText() calls when the picture was last shown
    bool presentedSinceWake = false;  // present() ran since the last processMessages()
    long virtualTicks = 0;            // headless and scripted: one tick per frame
    std::chrono::steady_clock::time_point tickZero{};
    long wakeTick = -1;           // a frame was asked for by this tick; -1: none asked
    bool awaitingWorker = false;  // the frame waits on another thread (awaitWorker)
    bool lastFrameShown = false;  // the last present() showed a changed picture
    long awakeUntil = 0;          // frames come every tick until this one

    // Pixels of `presented`, read on demand once per frame.
    std::vector<std::uint32_t> presentedPixels;
    bool presentedPixelsValid = false;

    // Draw state.
    int brightR = 255, brightG = 255, brightB = 255;
    Blend blend = Blend::None;
    int blendStrength = 255;

    // Images by handle; handles are never reused, so a stale handle draws nothing.
    std::unordered_map<int, ImageEntry> images;

    // Mouse as seen by the game.
    int mouseX = 0, mouseY = 0;
    int buttonsHeld = 0;     // buttons down right now
    int buttonsPressed = 0;  // buttons pressed since the previous frame began
    int wheel = 0;
    KeySet keysPressed = 0;  // Key bits pressed since the previous frame began

    // Headless input script.
    std::vector<InputFrame> script;
    std::size_t scriptPos = 0;
    std::function<void(long)> frameHook;

    std::mt19937 random;
    std::vector<std::string> debug;
};

State& state();

// Applies the current blend mode, strength and colour multiplier to a texture before a draw.
// An opaque texture drawn without blending is copied, which is far cheaper in software.
void prepareTexture(SDL_Texture* texture, bool useBright, bool opaque = false,
                    bool alphaBaked = false);
// Applies the current blend mode to the renderer for a shape in the given colour.
void prepareShape(Color color);

// Role files hook into start-up, shutdown and the frame.
bool initText();
void shutdownText();
void initSound();
void shutdownSound();
void shutdownImages();
void shutdownTextFields();
// Feeds one SDL event (or one scripted frame's typed text) to the active text field.
void textFieldEvent(const SDL_Event& event);
void textFieldTyped(const std::string& text);
// True while a text field has the keyboard.
bool textFieldActive();
// Adds a pressed key to the frame's keys (platform/key_input.cpp).
void keyDown(const SDL_Event& event);
// What a text field leaves of the keys: while one has the keyboard, the step keys only (typed
// letters, Enter and Escape are the field's own).
KeySet keysBesideTextField(KeySet keys);
// Makes `target` the render target, at the picture's pixel scale.
void drawInto(SDL_Texture* target);
// Chooses the pixel scale for the window's size now; on a change makes the picture anew (the old
// one scaled into it), reads every image and text again at the new scale and forgets the last
// frame, so the next is drawn whole.
void followWindowSize();
// Reads every image again from its file at the current pixel scale (pixel_scale.cpp calls it).
void reloadImages();
// Opens the font again for the current pixel scale and forgets the rendered strings.
void reloadText();
// The rectangle of the window (in renderer output pixels) that shows the picture.
SDL_Rect pictureRect();
// True when mouse and keys come from the script: headless, or the scripted runner.
bool scripted();
// Windowed play: sleeps until an input event arrives (and handles it with `handle`) or the next
// frame is due: at the next tick while something animates or a button is held, at the tick a
// scene asked for, else after a long pause at the most.
void waitForWork(void (*handle)(const SDL_Event&));
// Keeps frames coming every tick for `count` ticks (after input: button fades, double clicks).
void stayAwake(int count);
// Sleeps until the next frame is due at the configured frame rate (scripted and headless runs).
void pace();
// Draws text onto the current render target without the text field or blend state.
void drawTextRaw(int x, int y, const std::string& text, Color color);

}  // namespace platform::detail

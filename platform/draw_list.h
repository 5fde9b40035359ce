#pragma once
// Private to platform/*.cpp: the frame's drawing as a list of commands. Every draw call of a
// frame is only written down; present() compares the frame's list with the one shown last and
// rasterises and shows the picture only when they differ, so a scene at rest costs no drawing.
// A frame that starts by clearing the picture keeps a snapshot of the picture as far as it
// matched the frame before, so the next frame that changes only near its end (effects over a
// board at rest) rasterises only what comes after that point.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::detail {

enum class DrawOp : std::uint8_t { Clear, Image, Stretched, Rotated, Box, Line, Triangle, Text };

// One draw call with the draw state (colour multiplier, blend) it was made under.
struct DrawCommand {
    DrawOp op = DrawOp::Clear;
    bool flag = false;  // images: transparent; boxes: filled
    int handle = -1;    // the image
    int v[6] = {};      // coordinates, as the call gave them
    double scale = 1.0, angle = 0.0;
    std::uint32_t color = 0;   // shapes and text, 0xRRGGBB
    std::uint32_t bright = 0;  // the colour multiplier, 0xRRGGBB
    Blend blend = Blend::None;
    int strength = 255;
    int thickness = 1;
    std::string text;

    bool operator==(const DrawCommand&) const = default;
};

// Writes one command of the current frame; the draw state is taken from the platform state.
void recordDraw(DrawCommand command);
// Rasterises the current frame's commands into the picture where they differ from the frame
// rasterised last, and makes them the last frame. True when the picture changed.
bool rasteriseFrame();
// Forgets the last frame and the snapshot: the next frame is rasterised whole (a lost target,
// a new picture size).
void forgetLastFrame();
// Frees the snapshot texture (shutdown).
void shutdownDrawList();

// Copies the whole of one target texture onto another and draws into the picture again.
void copyTarget(SDL_Texture* from, SDL_Texture* to);
// Takes the command's draw state (colour multiplier, blend) as the platform's current one.
void useDrawState(const DrawCommand& c);
// Rasterises one command at once under its own draw state.
void applyDraw(const DrawCommand& c);

// The rasterisers behind each command, in images.cpp, text.cpp and window.cpp; they draw at
// once with the platform's current draw state.
void rasterImage(const DrawCommand& c);
void rasterStretched(const DrawCommand& c);
void rasterRotated(const DrawCommand& c);
void rasterBox(const DrawCommand& c);
void rasterLine(const DrawCommand& c);
void rasterTriangle(const DrawCommand& c);
void rasterText(const DrawCommand& c);
void rasterClear();

}  // namespace platform::detail

#pragma once
// Private to platform/*.cpp: runs of added draws (the effects' light) composed on the CPU. The
// software renderer blits every added picture pixel by pixel on a slow general path, and a busy
// board draws a thousand of them a frame. Adding saturates at white and never takes away, so a
// run of added draws gives the same picture in any order: the run's pictures are added into a
// copy of the part of the picture under them in one tight loop and the part is written back
// once, the same pixels the renderer would have made.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/draw_list.h"

namespace platform::detail {

// What a run of added draws did.
struct AddedRun {
    std::size_t end = 0;  // the index after the run
    // Where the run added light, in the picture's pixels, when it was composed whole on the CPU;
    // empty otherwise.
    SDL_Rect area{0, 0, 0, 0};
    // With `lastArea`: the part of the picture restored from `underneath` and composed anew, to
    // which every draw after the run must be kept; empty when the whole picture was.
    SDL_Rect redrawn{0, 0, 0, 0};
};

// Rasterises the run of added commands that starts at `from` and ends before `end` or at the
// first command that is not added. Commands that cannot be composed (shapes, text, turned or
// stretched pictures) are drawn by the renderer after the rest. Draws nothing, with `end` at
// `from`, where composing does not apply (a renderer that is not the software one, a picture
// format of other than four bytes, no added command at `from`). With `underneath` (a target
// texture as large as the picture) the picture is first made a copy of it, even when nothing is
// drawn: the parts the run covers are read from it and written to the picture once, the rest
// copied. With `lastArea` as well, the picture still holds the frame before, which composed its
// run over `lastArea` on the same `underneath` and drew the same after it: only the box around
// both areas is restored and composed (see `redrawn`), where the run can be composed whole.
AddedRun rasterAddedRun(const std::vector<DrawCommand>& commands, std::size_t from, std::size_t end,
                        SDL_Texture* underneath, const SDL_Rect* lastArea = nullptr);

// Where an added picture lands in the picture's pixels, when the command can be composed on the
// CPU: an added, unturned, unstretched picture on the software renderer (images.cpp).
bool addedPlace(const DrawCommand& c, SDL_Rect& dest);
// A picture as an added draw adds it: its premultiplied pixels (ARGB rows), and where in each
// row and in the whole they are not black, so adding skips the dark rim of a glow.
struct AddedPicture {
    int width = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::pair<int, int>>
        rows;                  // per row, the first lit pixel and the one past the last
    SDL_Rect lit{0, 0, 0, 0};  // the smallest rectangle holding every lit pixel
};
// Shared, so a run that holds one outlives its eviction from the cache of tinted copies.
using AddedPixels = std::shared_ptr<const AddedPicture>;
// The added picture of `pixels`, `width` pixels across.
AddedPixels makeAddedPicture(std::vector<std::uint32_t> pixels, int width);
// The added picture the command adds (as wide as addedPlace's rectangle), under the command's
// draw state, which must be the platform's current one; null when there is none (images.cpp).
AddedPixels addedPixels(const DrawCommand& c);

}  // namespace platform::detail

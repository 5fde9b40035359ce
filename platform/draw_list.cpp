// The frame's draw list: recorded by the draw calls, rasterised by present() only where it
// differs from the frame before.

#include "platform/draw_list.h"

#include <algorithm>

#include "platform/added_draws.h"
#include "platform/platform_state.h"

namespace platform::detail {

namespace {

// A snapshot is worth its full-picture copy only when it saves more than a few draws.
constexpr std::size_t kSnapshotWorth = 8;

struct DrawLists {
    std::vector<DrawCommand> current;
    std::vector<DrawCommand> last;
    bool lastValid = false;
    // The picture after the first `snapshotLength` commands of `last`, when snapshotLength > 0.
    TexturePtr snapshot;
    std::size_t snapshotLength = 0;
    // Where the frame before last and the last frame parted: the same place twice is a part of
    // the picture that animates, worth a snapshot up to it.
    std::size_t lastParting = 0;
    // The last frame was the snapshot and a run of added draws composed over `lastRunArea` (in
    // the picture's pixels), followed by the draws from `lastRunEnd` on; the area is empty when
    // the last frame was made otherwise.
    SDL_Rect lastRunArea{0, 0, 0, 0};
    std::size_t lastRunEnd = 0;
};

DrawLists& lists() {
    static DrawLists l;
    return l;
}

std::uint32_t packed(int r, int g, int b) {
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

}  // namespace

void useDrawState(const DrawCommand& c) {
    State& s = state();
    s.brightR = int(c.bright >> 16 & 255);
    s.brightG = int(c.bright >> 8 & 255);
    s.brightB = int(c.bright & 255);
    s.blend = c.blend;
    s.blendStrength = c.strength;
}

void applyDraw(const DrawCommand& c) {
    useDrawState(c);
    switch (c.op) {
    case DrawOp::Clear: rasterClear(); break;
    case DrawOp::Image: rasterImage(c); break;
    case DrawOp::Stretched: rasterStretched(c); break;
    case DrawOp::Rotated: rasterRotated(c); break;
    case DrawOp::Box: rasterBox(c); break;
    case DrawOp::Line: rasterLine(c); break;
    case DrawOp::Triangle: rasterTriangle(c); break;
    case DrawOp::Text: rasterText(c); break;
    }
}

// Copies the whole of one target texture onto another and draws into the picture again.
void copyTarget(SDL_Texture* from, SDL_Texture* to) {
    State& s = state();
    SDL_SetRenderTarget(s.renderer, to);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    SDL_RenderCopy(s.renderer, from, nullptr, nullptr);
    drawInto(s.picture);
}

namespace {

bool takeSnapshot(std::size_t length) {
    State& s = state();
    DrawLists& l = lists();
    if (!l.snapshot) {
        Uint32 format = 0;
        int w = 0, h = 0;
        if (SDL_QueryTexture(s.picture, &format, nullptr, &w, &h) != 0) return false;
        l.snapshot.reset(SDL_CreateTexture(s.renderer, format, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!l.snapshot) return false;
    }
    copyTarget(s.picture, l.snapshot.get());
    l.snapshotLength = length;
    return true;
}

}  // namespace

void recordDraw(DrawCommand command) {
    State& s = state();
    if (!s.initialised) return;
    command.bright = packed(s.brightR, s.brightG, s.brightB);
    command.blend = s.blend;
    command.strength = s.blendStrength;
    lists().current.push_back(std::move(command));
}

namespace {

// True when the draws of `now` from `at` on are those of the last frame after its run of added
// draws, and none of them is an added draw (which is composed in the picture's pixels, where
// keeping draws to a part of the picture does not reach).
bool sameAfterRun(const std::vector<DrawCommand>& now, std::size_t at) {
    const DrawLists& l = lists();
    if (SDL_RectEmpty(&l.lastRunArea) || now.size() - at != l.last.size() - l.lastRunEnd)
        return false;
    for (std::size_t k = at; k < now.size(); ++k)
        if (now[k].blend == Blend::Add || !(now[k] == l.last[l.lastRunEnd + (k - at)]))
            return false;
    return true;
}

// The index after the run of added draws that starts at `from`, before `end`.
std::size_t addedRunEnd(const std::vector<DrawCommand>& commands, std::size_t from,
                        std::size_t end) {
    while (from < end && commands[from].blend == Blend::Add) ++from;
    return from;
}

// Keeps the renderer's draws to `part` of the picture (in its pixels, whole pixels of the
// game's coordinates), or lets them reach all of it for an empty one.
void keepDrawsTo(const SDL_Rect& part) {
    State& s = state();
    if (SDL_RectEmpty(&part)) {
        SDL_RenderSetClipRect(s.renderer, nullptr);
        return;
    }
    const int k = std::max(1, s.pixelScale);
    const SDL_Rect clip{part.x / k, part.y / k, part.w / k, part.h / k};
    SDL_RenderSetClipRect(s.renderer, &clip);
}

}  // namespace

bool rasteriseFrame() {
    State& s = state();
    DrawLists& l = lists();
    std::vector<DrawCommand>& now = l.current;
    if (l.lastValid && now == l.last) {
        now.clear();
        return false;
    }
    const std::size_t parting =
        l.lastValid
            ? std::size_t(
                  std::mismatch(now.begin(), now.end(), l.last.begin(), l.last.end()).first -
                  now.begin())
            : 0;
    // Only a frame that clears the picture first is the same picture for the same commands,
    // whatever was there before.
    const bool wholeFrame = !now.empty() && now.front().op == DrawOp::Clear;
    const bool restore = wholeFrame && l.snapshotLength > 0 && parting >= l.snapshotLength;
    const std::size_t from = restore ? l.snapshotLength : 0;
    std::size_t snapshotAt = 0;
    if (wholeFrame && parting >= kSnapshotWorth && parting == l.lastParting &&
        parting != l.snapshotLength && parting >= from)
        snapshotAt = parting;
    l.lastParting = parting;
    if (snapshotAt == 0 && from == 0) l.snapshotLength = 0;

    const int r = s.brightR, g = s.brightG, b = s.brightB, strength = s.blendStrength;
    const Blend blend = s.blend;
    drawInto(s.picture);
    // A run of added draws is composed at once, but never past the snapshot's place.
    auto runLimit = [&](std::size_t i) { return i < snapshotAt ? snapshotAt : now.size(); };
    std::size_t i = from;
    // The kept start is restored by the run of added draws that follows it (effects over a board
    // at rest) where that run covers the picture, so those parts are copied only once. When the
    // last frame was made the same way and drew the same after its run, the picture outside the
    // two runs' light is already this frame's: only the box around them is made anew.
    SDL_Rect runArea{0, 0, 0, 0};
    SDL_Rect redrawn{0, 0, 0, 0};
    if (restore) {
        const std::size_t limit = runLimit(from);
        const bool partly = snapshotAt == 0 && sameAfterRun(now, addedRunEnd(now, from, limit));
        const AddedRun run =
            rasterAddedRun(now, from, limit, l.snapshot.get(), partly ? &l.lastRunArea : nullptr);
        i = run.end;
        if (snapshotAt == 0) runArea = run.area;
        redrawn = run.redrawn;
        keepDrawsTo(redrawn);
    }
    l.lastRunArea = runArea;
    l.lastRunEnd = i;
    for (;;) {
        if (snapshotAt != 0 && i == snapshotAt && !takeSnapshot(i)) l.snapshotLength = 0;
        if (i >= now.size()) break;
        const std::size_t runEnd = rasterAddedRun(now, i, runLimit(i), nullptr).end;
        if (runEnd > i)
            i = runEnd;
        else
            applyDraw(now[i++]);
    }
    if (!SDL_RectEmpty(&redrawn)) keepDrawsTo(SDL_Rect{0, 0, 0, 0});
    s.brightR = r;
    s.brightG = g;
    s.brightB = b;
    s.blend = blend;
    s.blendStrength = strength;

    std::swap(l.last, now);
    now.clear();
    l.lastValid = true;
    return true;
}

void forgetLastFrame() {
    DrawLists& l = lists();
    l.last.clear();
    l.lastValid = false;
    l.snapshot.reset();
    l.snapshotLength = 0;
    l.lastParting = 0;
    l.lastRunArea = SDL_Rect{0, 0, 0, 0};
}

void shutdownDrawList() {
    forgetLastFrame();
    lists().current.clear();
}

}  // namespace platform::detail

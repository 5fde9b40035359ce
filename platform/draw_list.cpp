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

namespace {}  // namespace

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
    // at rest) where that run covers the picture, so those parts are copied only once.
    if (restore) i = rasterAddedRun(now, from, runLimit(from), l.snapshot.get());
    for (;;) {
        if (snapshotAt != 0 && i == snapshotAt && !takeSnapshot(i)) l.snapshotLength = 0;
        if (i >= now.size()) break;
        const std::size_t runEnd = rasterAddedRun(now, i, runLimit(i), nullptr);
        if (runEnd > i)
            i = runEnd;
        else
            applyDraw(now[i++]);
    }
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
}

void shutdownDrawList() {
    forgetLastFrame();
    lists().current.clear();
}

}  // namespace platform::detail

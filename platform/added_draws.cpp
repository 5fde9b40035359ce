// Runs of added draws composed on the CPU: read the part of the picture under the run, add each
// picture's premultiplied pixels with saturation, write the part back.

#include "platform/added_draws.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight pixels a step where the processor has them, chosen when the program runs.
#if defined(__x86_64__) && defined(__GNUC__)
#define KOLVARO_WIDE_ADD 1
#include <immintrin.h>
#endif

#include <algorithm>

#include "platform/platform_state.h"

namespace platform::detail {

namespace {

// Rows of the picture read, added into and written back at a time: a band stays in the cache
// while the pictures that cross it are added.
constexpr int kBandRows = 32;

struct Placed {
    SDL_Rect dest;  // the whole picture, in the picture's pixels
    SDL_Rect lit;   // its lit part, within the picture's pixels
    const AddedPicture* picture;
};

// Kept between frames, so a busy board allocates nothing per frame.
struct Scratch {
    std::vector<Placed> placed;
    // The pictures the run adds, each once: held until the run is drawn.
    std::vector<AddedPixels> held;
    // The placed pictures that cross each band, by their index in `placed`.
    std::vector<std::vector<std::uint32_t>> bands;
    std::vector<std::size_t> leftOver;  // drawn by the renderer after the composed part
    std::vector<std::uint32_t> band;
    std::vector<SDL_Rect> composed;  // the bands written back, top to bottom
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

// Adds `n` pixels of `src` onto `dst`, each byte saturating at 255. The fourth byte of `src` is
// 0, so that of `dst` (unused, or the picture's alpha, which an added draw keeps) stays as it is.
struct NarrowRow {
    void operator()(std::uint32_t* dst, const std::uint32_t* src, int n) const {
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4) {
            const __m128i add = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i* to = reinterpret_cast<__m128i*>(dst + i);
            _mm_storeu_si128(to, _mm_adds_epu8(_mm_loadu_si128(to), add));
        }
#endif
        for (; i < n; ++i) {
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t sum = (dst[i] >> shift & 255) + (src[i] >> shift & 255);
                out |= std::min<std::uint32_t>(sum, 255) << shift;
            }
            dst[i] = out;
        }
    }
};

#if defined(KOLVARO_WIDE_ADD)
// The same eight pixels at a time, on processors that have the wider steps.
struct WideRow {
    [[gnu::target("avx2")]] void operator()(std::uint32_t* dst, const std::uint32_t* src,
                                            int n) const {
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            const __m256i add = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            __m256i* to = reinterpret_cast<__m256i*>(dst + i);
            _mm256_storeu_si256(to, _mm256_adds_epu8(_mm256_loadu_si256(to), add));
        }
        if (i + 4 <= n) {
            const __m128i add = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i* to = reinterpret_cast<__m128i*>(dst + i);
            _mm_storeu_si128(to, _mm_adds_epu8(_mm_loadu_si128(to), add));
            i += 4;
        }
        NarrowRow{}(dst + i, src + i, n - i);
    }
};
#endif

// True when the picture's pixels can be read and written as four-byte words with blue in the
// lowest byte, the layout the added pixels share.
bool composable(Uint32& format) {
    State& s = state();
    if (!s.softwareRenderer) return false;
    if (SDL_QueryTexture(s.picture, &format, nullptr, nullptr, nullptr) != 0) return false;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// The picture a command adds: that of the command before when it adds the same picture under
// the same draw state (the ten particles of a burst), else looked up and held for the run.
const AddedPicture* pictureFor(const DrawCommand& c, const DrawCommand* before, Scratch& s) {
    if (before && !s.held.empty() && before->handle == c.handle && before->flag == c.flag &&
        before->bright == c.bright && before->strength == c.strength)
        return s.held.back().get();
    useDrawState(c);
    AddedPixels picture = addedPixels(c);
    if (!picture) return nullptr;
    s.held.push_back(std::move(picture));
    return s.held.back().get();
}

// Adds the lit pixels of the placed pictures listed for `band` into its pixels, a row at a time
// with `addRow`.
template <class AddRow>
[[gnu::always_inline]] inline void addBandRows(const SDL_Rect& band,
                                               const std::vector<std::uint32_t>& crossing,
                                               Scratch& s) {
    for (std::uint32_t index : crossing) {
        const Placed& p = s.placed[index];
        const int y1 = std::max(p.lit.y, band.y);
        const int y2 = std::min(p.lit.y + p.lit.h, band.y + band.h);
        const AddedPicture& picture = *p.picture;
        for (int y = y1; y < y2; ++y) {
            const auto [first, end] = picture.rows[std::size_t(y - p.dest.y)];
            const int x1 = std::max(p.dest.x + first, p.lit.x);
            const int x2 = std::min(p.dest.x + end, p.lit.x + p.lit.w);
            if (x1 >= x2) continue;
            const std::uint32_t* from = picture.pixels.data() +
                                        std::size_t(y - p.dest.y) * std::size_t(picture.width) +
                                        (x1 - p.dest.x);
            std::uint32_t* to =
                s.band.data() + std::size_t(y - band.y) * std::size_t(band.w) + (x1 - band.x);
            AddRow{}(to, from, x2 - x1);
        }
    }
}

#if defined(KOLVARO_WIDE_ADD)
[[gnu::target("avx2")]] void addBandWide(const SDL_Rect& band,
                                         const std::vector<std::uint32_t>& crossing, Scratch& s) {
    addBandRows<WideRow>(band, crossing, s);
}
#endif

// addBandRows with the widest steps this processor has.
void addBand(const SDL_Rect& band, const std::vector<std::uint32_t>& crossing, Scratch& s) {
#if defined(KOLVARO_WIDE_ADD)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) return addBandWide(band, crossing, s);
#endif
    addBandRows<NarrowRow>(band, crossing, s);
}

// Copies from `underneath` to the picture all that the composed bands (top to bottom) leave
// within `within`.
void copyAround(SDL_Texture* underneath, const std::vector<SDL_Rect>& composed,
                const SDL_Rect& within) {
    State& st = state();
    int w = 0, h = 0;
    SDL_QueryTexture(underneath, nullptr, nullptr, &w, &h);
    SDL_SetRenderTarget(st.renderer, st.picture);
    SDL_RenderSetScale(st.renderer, 1.0f, 1.0f);
    SDL_SetTextureBlendMode(underneath, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(underneath, 255, 255, 255);
    SDL_SetTextureAlphaMod(underneath, 255);
    auto copy = [&](int x, int y, int cw, int ch) {
        const SDL_Rect r{x, y, cw, ch};
        SDL_Rect part;
        if (SDL_IntersectRect(&r, &within, &part))
            SDL_RenderCopy(st.renderer, underneath, &part, &part);
    };
    int y = 0;
    for (const SDL_Rect& band : composed) {
        copy(0, y, w, band.y - y);
        copy(0, band.y, band.x, band.h);
        copy(band.x + band.w, band.y, w - band.x - band.w, band.h);
        y = band.y + band.h;
    }
    copy(0, y, w, h - y);
    drawInto(st.picture);
}

// Reads the picture under the placed pictures (from `underneath` when given), adds into it and
// writes it back, band by band; with `underneath`, the rest of the picture within `restored` is
// copied from it.
// False when nothing can be read, found at the first band (nothing is then changed); reading
// fails for a format or a renderer, not for one band alone, but a band that could not be read
// is left without its light rather than lost.
bool composeBands(const SDL_Rect& area, Uint32 format, SDL_Texture* underneath,
                  const SDL_Rect& restored, Scratch& s) {
    State& st = state();
    const std::size_t count = std::size_t((area.h + kBandRows - 1) / kBandRows);
    if (s.bands.size() < count) s.bands.resize(count);
    for (std::size_t b = 0; b < count; ++b) s.bands[b].clear();
    for (std::size_t i = 0; i < s.placed.size(); ++i) {
        const SDL_Rect& lit = s.placed[i].lit;
        for (int b = (lit.y - area.y) / kBandRows; b <= (lit.y + lit.h - 1 - area.y) / kBandRows;
             ++b)
            s.bands[std::size_t(b)].push_back(std::uint32_t(i));
    }
    if (underneath) SDL_SetRenderTarget(st.renderer, underneath);
    s.composed.clear();
    for (std::size_t b = 0; b < count; ++b) {
        if (s.bands[b].empty()) continue;
        // Only as wide as the pictures that cross it.
        int left = area.x + area.w, right = area.x;
        for (std::uint32_t index : s.bands[b]) {
            const SDL_Rect& lit = s.placed[index].lit;
            left = std::min(left, lit.x);
            right = std::max(right, lit.x + lit.w);
        }
        const int top = area.y + int(b) * kBandRows;
        const SDL_Rect band{left, top, right - left, std::min(kBandRows, area.y + area.h - top)};
        s.band.resize(std::size_t(band.w) * std::size_t(band.h));
        const int pitch = band.w * 4;
        if (SDL_RenderReadPixels(st.renderer, &band, format, s.band.data(), pitch) != 0) {
            if (s.composed.empty()) {
                drawInto(st.picture);
                return false;
            }
            continue;
        }
        addBand(band, s.bands[b], s);
        SDL_UpdateTexture(st.picture, &band, s.band.data(), pitch);
        s.composed.push_back(band);
    }
    if (underneath)
        copyAround(underneath, s.composed, restored);
    else
        drawInto(st.picture);
    return true;
}

}  // namespace

AddedPixels makeAddedPicture(std::vector<std::uint32_t> pixels, int width) {
    auto picture = std::make_shared<AddedPicture>();
    const int height = width > 0 ? int(pixels.size()) / width : 0;
    picture->width = width;
    picture->rows.assign(std::size_t(height), {0, 0});
    int top = height, bottom = 0, left = width, right = 0;
    // Only the colour is added; the fourth byte goes.
    for (std::uint32_t& p : pixels) p &= 0x00FFFFFF;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.data() + std::size_t(y) * std::size_t(width);
        int first = 0, end = width;
        while (first < end && row[first] == 0) ++first;
        while (end > first && row[end - 1] == 0) --end;
        if (first == end) continue;
        // Whole steps of the adding loop where the picture has room; the rest adds black.
        first -= first % 4;
        end = std::min(width, end + (4 - end % 4) % 4);
        picture->rows[std::size_t(y)] = {first, end};
        top = std::min(top, y);
        bottom = y + 1;
        left = std::min(left, first);
        right = std::max(right, end);
    }
    if (top < bottom) picture->lit = SDL_Rect{left, top, right - left, bottom - top};
    picture->pixels = std::move(pixels);
    return picture;
}

AddedRun rasterAddedRun(const std::vector<DrawCommand>& commands, std::size_t from, std::size_t end,
                        SDL_Texture* underneath, const SDL_Rect* lastArea) {
    State& st = state();
    Uint32 format = 0;
    AddedRun run;
    run.end = from;
    if (from >= end || commands[from].blend != Blend::Add || !composable(format)) {
        if (underneath) copyTarget(underneath, st.picture);
        return run;
    }
    Scratch& s = scratch();
    s.placed.clear();
    s.leftOver.clear();
    int pictureW = 0, pictureH = 0;
    SDL_QueryTexture(st.picture, nullptr, nullptr, &pictureW, &pictureH);
    const SDL_Rect whole{0, 0, pictureW, pictureH};
    SDL_Rect area{0, 0, 0, 0};
    s.held.clear();
    const DrawCommand* before = nullptr;
    std::size_t i = from;
    for (; i < end && commands[i].blend == Blend::Add; ++i) {
        const DrawCommand& c = commands[i];
        SDL_Rect dest, inside;
        if (!addedPlace(c, dest)) {
            s.leftOver.push_back(i);
            continue;
        }
        // Nothing is added at no strength or wholly outside the picture.
        if (c.strength == 0 || !SDL_HasIntersection(&dest, &whole)) continue;
        const AddedPicture* picture = pictureFor(c, before, s);
        before = picture ? &c : nullptr;
        if (!picture) {
            s.leftOver.push_back(i);
            continue;
        }
        const SDL_Rect lit{dest.x + picture->lit.x, dest.y + picture->lit.y, picture->lit.w,
                           picture->lit.h};
        if (!SDL_IntersectRect(&lit, &whole, &inside)) continue;
        s.placed.push_back({dest, inside, picture});
        if (SDL_RectEmpty(&area))
            area = inside;
        else
            SDL_UnionRect(&area, &inside, &area);
    }
    run.end = i;
    // Only the box around this run's light and the last one's changes, when all of both is
    // composed here: the renderer's own draws could reach anywhere.
    SDL_Rect restored = whole;
    const bool partly = underneath && lastArea && !SDL_RectEmpty(lastArea) && !s.placed.empty() &&
                        s.leftOver.empty();
    if (partly) {
        SDL_UnionRect(&area, lastArea, &restored);
        // Whole pixels of the game's coordinates, so the later draws can be kept to it exactly.
        const int k = std::max(1, st.pixelScale);
        const int x2 = (restored.x + restored.w + k - 1) / k * k;
        const int y2 = (restored.y + restored.h + k - 1) / k * k;
        restored.x -= restored.x % k;
        restored.y -= restored.y % k;
        restored.w = x2 - restored.x;
        restored.h = y2 - restored.y;
        SDL_IntersectRect(&restored, &whole, &restored);
    }
    if (s.placed.empty() || !composeBands(area, format, underneath, restored, s)) {
        if (underneath) copyTarget(underneath, st.picture);
        if (!s.placed.empty()) {
            // The picture cannot be read: the renderer draws the run as it would have.
            s.leftOver.clear();
            for (std::size_t k = from; k < i; ++k) s.leftOver.push_back(k);
        }
    } else {
        if (s.leftOver.empty()) run.area = area;
        if (partly) run.redrawn = restored;
    }
    for (std::size_t k : s.leftOver) applyDraw(commands[k]);
    s.held.clear();
    return run;
}

}  // namespace platform::detail

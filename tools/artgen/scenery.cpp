// Backgrounds, the title logo and the option labels: pictures drawn with their own colours.
// The backgrounds are three moods (morning paper, daytime sky, dusk with blossom), all light
// enough that black button silhouettes and white text on half-black boxes read on them.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/language.h"
#include "tools/artgen/pictures.h"
#include "tools/artgen/words.h"

namespace artgen {

namespace {

// kW and kH are the background size in drawing units; paperGrain walks kW × pictureScale() columns
// and kH × pictureScale() rows of pixels, so at picture scale 2 it covers 1600 × 1200.
constexpr int kW = 800, kH = 600;

// Colours come as 0xRRGGBB, split into channels of 0..1 (0xFBF4E4 gives red 0xFB / 255 ≈ 0.984).
// The gradient runs from y 0 to kH, and cairo_paint fills the whole surface, so this is always the
// first layer.
void verticalGradient(cairo_t* cr, uint32_t top, uint32_t bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kH);
    cairo_pattern_add_color_stop_rgb(p, 0, ((top >> 16) & 0xff) / 255.0,
                                     ((top >> 8) & 0xff) / 255.0, (top & 0xff) / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, ((bottom >> 16) & 0xff) / 255.0,
                                     ((bottom >> 8) & 0xff) / 255.0, (bottom & 0xff) / 255.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Adds a faint fibre texture to an opaque surface, like handmade paper.
void paperGrain(const Surface& s, uint32_t seed, double strength) {
    // Cairo needs a flush before its pixels are read or written directly, and mark_dirty
    // afterwards so later drawing sees the change.
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (int py = 0; py < kH * pictureScale(); ++py) {
        auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
        const double y = pixelCentre(py);
        for (int px = 0; px < kW * pictureScale(); ++px) {
            const double x = pixelCentre(px);
            double n = fractalNoise(x * 0.05, y * 0.05, 3, seed) - 0.5;
            double fibre = valueNoise(x * 0.6, y * 0.08, seed + 5) - 0.5;
            // Coarse noise and thin stretched fibre noise are centred on zero, blended at 2:1 and
            // scaled by strength, then rounded. For example, n 0.2, fibre −0.1 and strength 9 give
            // (0.2 − 0.05) × 9 = 1.35, which shifts each channel by 1.
            int delta = static_cast<int>(std::lround((n * 1.0 + fibre * 0.5) * strength));
            // Alpha is written as 0xff whatever it was, so the surface must already be opaque.
            // Red, green and blue at shifts 16, 8 and 0 each take the same delta, clamped to
            // 0..255.
            uint32_t p = row[px], out = 0xff000000u;
            for (int shift : {16, 8, 0}) {
                int c = std::clamp(static_cast<int>((p >> shift) & 0xff) + delta, 0, 255);
                out |= static_cast<uint32_t>(c) << shift;
            }
            row[px] = out;
        }
    }
    cairo_surface_mark_dirty(s.get());
}

// The radial fade has full alpha at the centre, 60 % of it at six tenths of the radius and none at
// the rim, so the disc has no hard edge. cr_ carries an underscore so it does not hide the cairo_t
// named cr.
void softDisc(cairo_t* cr, double x, double y, double r, uint32_t rgb, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    double cr_ = ((rgb >> 16) & 0xff) / 255.0, cg = ((rgb >> 8) & 0xff) / 255.0,
           cb = (rgb & 0xff) / 255.0;
    cairo_pattern_add_color_stop_rgba(p, 0, cr_, cg, cb, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, cr_, cg, cb, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, cr_, cg, cb, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

Surface morningPaper() {
    Surface s = newSurface(kW, kH);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    verticalGradient(cr, 0xFBF4E4, 0xF0E2C6);
    softDisc(cr, 660, 110, 200, 0xFFE6B0, 0.55);
    // Rows of overlapping wave arcs, fading out towards the top.
    const double r = 34;
    // Rows climb from y 610 by r / 2 = 17 units, so row 11 sits at 423. Alpha falls from 0.22 at
    // row 0 to 0 at row 11. Columns step 68 units, odd rows shift by 34, and columns run from −1
    // to 25 so both edges are covered.
    for (int row = 0; row < 12; ++row) {
        double y = kH + 10 - row * r / 2;
        double alpha = 0.22 * std::max(0.0, 1 - row / 11.0);
        for (int col = -1; col < kW / r + 2; ++col) {
            double x = col * r * 2 + (row % 2) * r;
            for (int ring = 0; ring < 4; ++ring) {
                // Each ring is an upper half arc of radius 34, 26, 18 or 10. It is stroked on its
                // own so that cairo_arc does not join it to the previous arc with a line.
                cairo_arc(cr, x, y, r - ring * 8, M_PI, 2 * M_PI);
                setHex(cr, 0xB88A4E, alpha);
                cairo_set_line_width(cr, 2.2);
                cairo_stroke(cr);
            }
        }
    }
    // The grain strength of 9 here is stronger than the 4 used on the other two backgrounds.
    paperGrain(s, 41, 9);
    return s;
}

// Nine soft white discs are spread ±1.6 sizes across and more upward than downward. Each draw
// advances the shared Rng, so adding or reordering clouds changes every later one.
void cloud(cairo_t* cr, Rng& rng, double x, double y, double size) {
    for (int i = 0; i < 9; ++i) {
        double dx = rng.range(-1.6, 1.6) * size, dy = rng.range(-0.35, 0.25) * size;
        softDisc(cr, x + dx, y + dy, size * rng.range(0.7, 1.1), 0xFFFFFF, 0.55);
    }
}

Surface daytimeSky() {
    Surface s = newSurface(kW, kH);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    verticalGradient(cr, 0xA9D2EE, 0xEEF5F8);
    // A fixed seed makes the sky the same bytes on every run.
    Rng rng(7);
    cloud(cr, rng, 150, 120, 60);
    cloud(cr, rng, 610, 80, 50);
    cloud(cr, rng, 700, 330, 45);
    cloud(cr, rng, 90, 400, 40);
    // Far hills in haze along the bottom.
    for (int layer = 0; layer < 2; ++layer) {
        cairo_move_to(cr, 0, kH);
        for (int x = 0; x <= kW; x += 8) {
            double h = 470 + layer * 45 + 40 * std::sin(x * 0.008 + layer * 2.1) +
                       18 * std::sin(x * 0.021 + layer);
            cairo_line_to(cr, x, h);
        }
        cairo_line_to(cr, kW, kH);
        cairo_close_path(cr);
        setHex(cr, layer == 0 ? 0xC3D9D6 : 0xB4CFC2, 0.8);
        cairo_fill(cr);
    }
    paperGrain(s, 43, 4);
    return s;
}

Surface duskBlossom() {
    Surface s = newSurface(kW, kH);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    verticalGradient(cr, 0xD6CAEA, 0xFBDCCB);
    softDisc(cr, 150, 120, 150, 0xFFF6E8, 0.7);
    cairo_arc(cr, 150, 120, 46, 0, 2 * M_PI);
    setHex(cr, 0xFFFAF0, 0.95);
    cairo_fill(cr);
    // Distant ridges.
    cairo_move_to(cr, 0, kH);
    // The single ridge line stays between 430 and 570.
    for (int x = 0; x <= kW; x += 8)
        cairo_line_to(cr, x, 500 + 50 * std::sin(x * 0.006 + 1) + 20 * std::sin(x * 0.017));
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    setHex(cr, 0xC9B4D6, 0.7);
    cairo_fill(cr);
    // Falling petals.
    Rng rng(11);
    // The Rng is drawn in a fixed order (x, y, angle, size, then alpha), which the fixed seed
    // needs in order to repeat. The unit petal spans x −1..1, so sizes 4..9 make petals 8..18
    // units long; the two lines near x 1 cut a notch into the tip.
    for (int i = 0; i < 70; ++i) {
        double x = rng.range(0, kW), y = rng.range(0, kH), a = rng.range(0, 2 * M_PI);
        double size = rng.range(4, 9);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_scale(cr, size, size * 0.6);
        cairo_move_to(cr, -1, 0);
        cairo_curve_to(cr, -0.5, -1, 0.6, -0.9, 1, -0.15);
        cairo_line_to(cr, 0.75, 0);
        cairo_line_to(cr, 1, 0.15);
        cairo_curve_to(cr, 0.6, 0.9, -0.5, 1, -1, 0);
        // Path points are fixed in device space when they are added, so restoring before the fill
        // keeps the petal's shape while the fill itself is unscaled.
        cairo_restore(cr);
        setHex(cr, 0xF2A9BE, rng.range(0.45, 0.8));
        cairo_fill(cr);
    }
    paperGrain(s, 47, 4);
    return s;
}

Surface logo() {
    Surface s = newSurface(800, 160);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();

    const char* word = "kolvaro";
    selectFace(cr, kLatinSerif, 88, true);
    cairo_text_extents_t e = inkExtents(cr, word);
    // The wordmark is centred on x 400 by its ink, not its advance, and sits on baseline 96.
    // inkLeft and inkRight are the ink's outer edges.
    double ox = 400 - (e.x_bearing + e.width / 2), oy = 96;
    double inkLeft = ox + e.x_bearing, inkRight = inkLeft + e.width;

    // Four pieces, one of each game, frame the wordmark: two on each side, clear of the letters.
    struct Deco {
        double x, y;
        // The 64-unit cells sit 14 units clear of the ink and 8 units apart: the left pair spans
        // inkLeft − 150 to inkLeft − 14, and the right pair spans inkRight + 14 to inkRight + 150.
        int which;
    } decos[] = {{inkLeft - 150, 22, 0},
                 {inkLeft - 78, 36, 1},
                 {inkRight + 14, 36, 2},
                 {inkRight + 86, 22, 3}};
    for (const Deco& d : decos) {
        cairo_save(cr);
        cairo_translate(cr, d.x + 4, d.y + 4);
        // The piece is drawn once into a group. The group serves as a mask for a 30 % black shadow
        // offset by (4, 4), then is painted at its own place over that shadow.
        cairo_push_group(cr);
        if (d.which == 0) drawGoStone(cr, true);
        if (d.which == 1) drawReversiDisc(cr, false);
        if (d.which == 2) drawChessPiece(cr, 5, true);
        if (d.which == 3) drawShogiTile(cr, "王", false, 1.0);
        cairo_pattern_t* shape = cairo_pop_group(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_mask(cr, shape);
        cairo_translate(cr, -4, -4);
        cairo_set_source(cr, shape);
        cairo_paint(cr);
        cairo_pattern_destroy(shape);
        cairo_restore(cr);
    }

    // The face is selected again so the text path uses the same face and size that were measured
    // for ox.
    selectFace(cr, kLatinSerif, 88, true);
    // Draw order: a 30 % shadow offset by 4, then a dark outline 7 wide, then the gold fill. The
    // fill covers the inner half of the stroke, so 3.5 units of rim show.
    cairo_move_to(cr, ox + 4, oy + 4);
    cairo_text_path(cr, word);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_move_to(cr, ox, oy);
    cairo_text_path(cr, word);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 7);
    setHex(cr, 0x3A1E0A);
    cairo_stroke_preserve(cr);
    // The gold runs from y 26 to 116, from above the letters down past the baseline.
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, oy - 70, 0, oy + 20);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.93, 0.66);
    cairo_pattern_add_color_stop_rgb(gold, 0.55, 0.93, 0.7, 0.33);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.66, 0.38, 0.14);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);

    // Through say, the tagline takes the current catalog's words, and faceFor picks a face that
    // suits them. The cream stroke 5 wide under the dark fill leaves a 2.5-unit halo.
    const std::string tagline = say(N_("チェス・将棋・囲碁・リバーシ　ひとつの盤で"));
    textPathFitted(cr, tagline, faceFor(tagline), 22, 520, 30, 400, 136, boldFor(tagline));
    cairo_set_line_width(cr, 5);
    setHex(cr, 0xFFFBF0, 0.9);
    cairo_stroke_preserve(cr);
    setHex(cr, 0x3A1E0A);
    cairo_fill(cr);
    return s;
}

// Icons of the option labels, drawn in white into a 36 x 36 box centred on (cx, cy).
void labelIcon(cairo_t* cr, int which, double cx, double cy) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Indices 0, 1, 3 and 4 have their own shapes, and any other index, such as the 2 that
    // addScenery passes for effects, gets the sparkle.
    if (which == 0) {  // speaker and sound waves
        cairo_move_to(cr, -16, -6);
        cairo_line_to(cr, -9, -6);
        cairo_line_to(cr, 0, -14);
        cairo_line_to(cr, 0, 14);
        cairo_line_to(cr, -9, 6);
        cairo_line_to(cr, -16, 6);
        cairo_close_path(cr);
        cairo_fill(cr);
        for (int i = 0; i < 2; ++i) {
            // Arcs of radius 7 and 14 cover about ±46° to the right of the speaker. Each is
            // stroked alone so the second does not connect to the first.
            cairo_arc(cr, 0, 0, 7 + i * 7, -0.8, 0.8);
            cairo_stroke(cr);
        }
    } else if (which == 1) {  // a framed landscape
        roundedRect(cr, -17, -13, 34, 26, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, -14, 10);
        cairo_line_to(cr, -4, -2);
        cairo_line_to(cr, 3, 5);
        cairo_line_to(cr, 7, 1);
        cairo_line_to(cr, 14, 10);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_arc(cr, 8, -5, 3, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (which == 3) {  // a globe: its rim, the meridian's ellipse and two parallels
        cairo_set_line_width(cr, 2.5);
        cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_scale(cr, 0.45, 1);
        cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
        // The ellipse is built under the 0.45 horizontal scale but stroked after the restore, so
        // its line width is not squashed.
        cairo_restore(cr);
        cairo_stroke(cr);
        cairo_move_to(cr, -15, 0);
        cairo_line_to(cr, 15, 0);
        cairo_move_to(cr, -12, -8);
        cairo_line_to(cr, 12, -8);
        cairo_move_to(cr, -12, 8);
        cairo_line_to(cr, 12, 8);
        cairo_stroke(cr);
    } else if (which == 4) {  // the marks' shapes: a diamond inside corner brackets
        cairo_move_to(cr, 0, -8);
        cairo_line_to(cr, 8, 0);
        cairo_line_to(cr, 0, 8);
        cairo_line_to(cr, -8, 0);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Each corner bracket starts with its own move_to, so one stroke draws all four without
        // joining lines.
        for (auto [sx, sy] : {std::array<double, 2>{-1, -1}, std::array<double, 2>{1, -1},
                              std::array<double, 2>{-1, 1}, std::array<double, 2>{1, 1}}) {
            cairo_move_to(cr, 16 * sx, 7 * sy);
            cairo_line_to(cr, 16 * sx, 16 * sy);
            cairo_line_to(cr, 7 * sx, 16 * sy);
        }
        cairo_stroke(cr);
    } else {  // a four-pointed sparkle and a small one
        for (auto [x, y, r] :
             {std::array<double, 3>{-3, 2, 14}, std::array<double, 3>{11, -10, 6}}) {
            cairo_move_to(cr, x, y - r);
            // Both control points of each curve sit at 0.15 r on the diagonal, which pinches the
            // sides into a four-pointed star. The large star has r 14 at (−3, 2), the small one r
            // 6 at (11, −10).
            cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
            cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
            cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
            cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// A label: white words and icon on a rounded half-dark box, like the game's description bar.
Surface label(const char* original, int icon) {
    const std::string text = say(original);
    Surface s = newSurface(192, 80);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    roundedRect(cr, 2, 8, 188, 64, 14);
    setHex(cr, 0x140C06, 0.62);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setHex(cr, 0xFFF4DC, 0.8);
    cairo_stroke(cr);
    // Icon and words centred together in the box.
    const double iconWidth = 36, gap = 14;
    // The words get the width the box leaves after 12-unit margins, the icon and the gap: 188 − 24
    // − 36 − 14 = 114. The face stays selected, and the measuring and the text path below depend
    // on that.
    selectFittedFace(cr, text, faceFor(text), 34, 188 - 24 - iconWidth - gap, 40, boldFor(text));
    double textWidth = inkExtents(cr, text).width;
    // The icon and words are centred together on x 96, the box's centre. For example, words 80
    // wide give left 96 − 65 = 31, an icon centre of 49 and a words centre of 121.
    double left = 96 - (iconWidth + gap + textWidth) / 2;
    labelIcon(cr, icon, left + iconWidth / 2, 40);
    textPathCentred(cr, text, left + iconWidth + gap + textWidth / 2, 40);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    return s;
}

}  // namespace

// The game finds these pictures by file name. The entries marked true carry words, and main
// redraws them under the English catalog into image/en. main also calls this again at picture
// scale 2, so every background is drawn afresh at each call.
void addScenery(std::vector<Picture>& out) {
    out.push_back({"background.png", morningPaper(), Use::AsIs});
    out.push_back({"background2.png", daytimeSky(), Use::AsIs});
    out.push_back({"background3.png", duskBlossom(), Use::AsIs});
    out.push_back({"kolvaro_logo.png", logo(), Use::AsIs, true});
    out.push_back({"option_soundvolume.png", label(N_("音量"), 0), Use::AsIs, true});
    out.push_back({"option_background.png", label(N_("背景"), 1), Use::AsIs, true});
    out.push_back({"option_effect.png", label(N_("エフェクト"), 2), Use::AsIs, true});
    out.push_back({"option_language.png", label(N_("言語"), 3), Use::AsIs, true});
    out.push_back({"option_marks.png", label(N_("マークの形"), 4), Use::AsIs, true});
}

}  // namespace artgen

// The piece sheet koma.png: 8 x 6 cells of 64 x 64, numbered row by row. Row 0 holds the
// first player's disc, stone and six chess pieces, row 1 the second player's; rows 2-3 are the
// shogi tiles of the side at the bottom of the view (pointing up), rows 4-5 the same tiles
// turned half a turn for the side at the top. Cells 28 and 44 stay empty. The first player is
// dark and the second light in the other families; a shogi tile shows its owner by the way it
// points alone, as on a real board (and the kings by their letters, 王 and 玉), so the same
// picture serves either owner in either view.
#include <cmath>

#include "tools/artgen/pictures.h"

namespace artgen {

namespace {

constexpr double kCentre = 32.0;

// The filled chess glyphs of DejaVu Sans, indexed by subKind (2 pawn .. 7 king).
const char* const kFilledGlyph[8] = {"",       "",       "\u265F", "\u265C",
                                     "\u265D", "\u265E", "\u265B", "\u265A"};

struct ShogiCell {
    const char* kanji;  // nullptr: the cell stays empty
    bool red;           // promoted kinds are lettered in red
    double scale;       // lesser kinds are smaller tiles
};

// Cells 16..31 in order; the same list serves 32..47 turned round.
const ShogiCell kShogi[16] = {
    {"歩", false, 0.84}, {"香", false, 0.88}, {"桂", false, 0.9},  {"銀", false, 0.94},
    {"金", false, 0.94}, {"角", false, 0.98}, {"飛", false, 0.98}, {"王", false, 1.0},
    {"と", true, 0.84},  {"杏", true, 0.88},  {"圭", true, 0.9},   {"全", true, 0.94},
    {nullptr, false, 0}, {"馬", true, 0.98},  {"龍", true, 0.98},  {"玉", false, 1.0},
};

void setGradientStop(cairo_pattern_t* p, double offset, double r, double g, double b,
                     double a = 1.0) {
    cairo_pattern_add_color_stop_rgba(p, offset, r, g, b, a);
}

// A soft white glint, the curved light on glossy stones.
void glint(cairo_t* cr, double x, double y, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    setGradientStop(p, 0, 1, 1, 1, alpha);
    setGradientStop(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The pentagon outline of a shogi tile pointing up, centred in the cell.
void tilePath(cairo_t* cr, double scale) {
    double h = 58 * scale, w = 50 * scale, wTop = 39 * scale;
    double top = kCentre - h / 2 + 1, bottom = kCentre + h / 2 + 1;
    double shoulder = top + 0.2 * h;
    cairo_new_path(cr);
    cairo_move_to(cr, kCentre, top);
    cairo_line_to(cr, kCentre + wTop / 2, shoulder);
    cairo_line_to(cr, kCentre + w / 2, bottom);
    cairo_line_to(cr, kCentre - w / 2, bottom);
    cairo_line_to(cr, kCentre - wTop / 2, shoulder);
    cairo_close_path(cr);
}

}  // namespace

void drawGoStone(cairo_t* cr, bool dark) {
    const double r = 28.5;
    cairo_pattern_t* p = cairo_pattern_create_radial(24, 22, 1, kCentre, kCentre, r);
    if (dark) {
        setGradientStop(p, 0, 0.46, 0.47, 0.5);
        setGradientStop(p, 0.35, 0.17, 0.17, 0.19);
        setGradientStop(p, 0.85, 0.06, 0.06, 0.07);
        setGradientStop(p, 1, 0.02, 0.02, 0.03);
    } else {
        setGradientStop(p, 0, 1, 1, 1);
        setGradientStop(p, 0.45, 0.96, 0.95, 0.92);
        setGradientStop(p, 0.85, 0.84, 0.83, 0.79);
        setGradientStop(p, 1, 0.7, 0.69, 0.65);
    }
    cairo_arc(cr, kCentre, kCentre, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1.2);
    if (dark)
        cairo_set_source_rgba(cr, 0, 0, 0, 0.9);
    else
        cairo_set_source_rgba(cr, 0.33, 0.31, 0.28, 0.9);
    cairo_stroke(cr);
    glint(cr, 22, 19, 9, 5, dark ? 0.55 : 0.9);
    // The lower rim catches a little bounced light: the lens shape of a go stone.
    cairo_save(cr);
    cairo_arc(cr, kCentre, kCentre, r - 2.5, 0.25 * M_PI, 0.75 * M_PI);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, dark ? 0.14 : 0.35);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawReversiDisc(cairo_t* cr, bool dark) {
    // A flat disc seen slightly from the front: its face in the owner's colour, and below it the
    // edge of the other colour, the way a reversi disc shows both sides.
    const double r = 25.5, faceY = 29.5, edgeY = 35.0;
    double face = dark ? 0.09 : 0.95, edge = dark ? 0.93 : 0.1;
    cairo_new_path(cr);
    cairo_move_to(cr, kCentre + r, faceY);
    cairo_line_to(cr, kCentre + r, edgeY);
    cairo_arc(cr, kCentre, edgeY, r, 0, M_PI);
    cairo_line_to(cr, kCentre - r, faceY);
    cairo_arc(cr, kCentre, faceY, r, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, edge, edge, edge * 0.97);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgb(cr, 0.06, 0.06, 0.06);
    cairo_stroke(cr);

    cairo_pattern_t* p = cairo_pattern_create_linear(0, faceY - r, 0, faceY + r);
    setGradientStop(p, 0, face + (dark ? 0.12 : 0.04), face + (dark ? 0.12 : 0.04),
                    face + (dark ? 0.13 : 0.03));
    setGradientStop(p, 1, face - (dark ? 0.04 : 0.1), face - (dark ? 0.04 : 0.1),
                    face - (dark ? 0.03 : 0.12));
    cairo_arc(cr, kCentre, faceY, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgb(cr, 0.06, 0.06, 0.06);
    cairo_stroke(cr);
    // The pressed groove of the face.
    cairo_arc(cr, kCentre, faceY, 17, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.5);
    if (dark)
        cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    else
        cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_stroke(cr);
}

void drawChessPiece(cairo_t* cr, int subKind, bool dark) {
    cairo_save(cr);
    selectFace(cr, kLatin, 56);
    cairo_text_extents_t e = inkExtents(cr, kFilledGlyph[subKind]);
    double scale = std::min(48.0 / e.width, 52.0 / e.height);
    selectFace(cr, kLatin, 56 * scale);
    e = inkExtents(cr, kFilledGlyph[subKind]);
    double ox = kCentre - (e.x_bearing + e.width / 2);
    double oy = kCentre + 1 - (e.y_bearing + e.height / 2);

    cairo_new_path(cr);
    cairo_move_to(cr, ox, oy);
    cairo_text_path(cr, kFilledGlyph[subKind]);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 6, 0, 60);
    // Both sides share one silhouette; the rim strokes the glyph's cut-outs too, so the inner
    // lines come out in the rim colour: light on the dark pieces, dark on the light ones.
    if (dark) {
        cairo_set_line_width(cr, 3.6);
        cairo_set_source_rgb(cr, 0.95, 0.91, 0.82);
        cairo_stroke_preserve(cr);
        setGradientStop(body, 0, 0.32, 0.29, 0.32);
        setGradientStop(body, 1, 0.07, 0.06, 0.08);
    } else {
        cairo_set_line_width(cr, 3.2);
        cairo_set_source_rgb(cr, 0.12, 0.1, 0.09);
        cairo_stroke_preserve(cr);
        setGradientStop(body, 0, 1, 0.98, 0.93);
        setGradientStop(body, 1, 0.85, 0.8, 0.7);
    }
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_restore(cr);
}

void drawShogiTile(cairo_t* cr, const std::string& kanji, bool red, double scale) {
    cairo_save(cr);
    double h = 58 * scale;
    double top = kCentre - h / 2 + 1, bottom = kCentre + h / 2 + 1;

    // Boxwood body with a faint vertical grain.
    tilePath(cr, scale);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, top, 0, bottom);
    setGradientStop(wood, 0, 0.98, 0.89, 0.66);
    setGradientStop(wood, 1, 0.88, 0.72, 0.45);
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    Rng rng(static_cast<uint64_t>(scale * 1000) + kanji.size());
    for (int i = 0; i < 9; ++i) {
        double x = kCentre - 24 + i * 6 + rng.range(-1.5, 1.5);
        cairo_move_to(cr, x, top);
        cairo_curve_to(cr, x + rng.range(-3, 3), top + h * 0.3, x + rng.range(-3, 3), top + h * 0.7,
                       x + rng.range(-2, 2), bottom);
    }
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 0.55, 0.36, 0.15, 0.1);
    cairo_stroke(cr);

    cairo_restore(cr);

    // A dark rim, the same for every owner.
    tilePath(cr, scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2.4);
    cairo_set_source_rgb(cr, 0.13, 0.1, 0.09);
    cairo_stroke(cr);

    // The kanji, between the shoulder and the base.
    double textTop = top + 0.22 * h, textBottom = bottom - 0.12 * h;
    textPathFitted(cr, kanji, kMincho, 40 * scale, 34 * scale, textBottom - textTop, kCentre,
                   (textTop + textBottom) / 2);
    if (red)
        cairo_set_source_rgb(cr, 0.8, 0.08, 0.05);
    else
        cairo_set_source_rgb(cr, 0.07, 0.05, 0.04);
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void addPieceSheet(std::vector<Picture>& out) {
    Surface s = newSurface(512, 384);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    for (int cell = 0; cell < 48; ++cell) {
        int col = cell % 8, row = cell / 8;
        cairo_save(cr);
        cairo_translate(cr, col * 64, row * 64);
        cairo_rectangle(cr, 0, 0, 64, 64);
        cairo_clip(cr);
        if (row < 2) {
            bool dark = row == 0;
            if (col == 0)
                drawReversiDisc(cr, dark);
            else if (col == 1)
                drawGoStone(cr, dark);
            else
                drawChessPiece(cr, col, dark);
        } else {
            bool turned = row >= 4;
            const ShogiCell& c = kShogi[(cell - 16) % 16];
            if (c.kanji != nullptr) {
                if (turned) {
                    cairo_translate(cr, 32, 32);
                    cairo_rotate(cr, M_PI);
                    cairo_translate(cr, -32, -32);
                }
                drawShogiTile(cr, c.kanji, c.red, c.scale);
            }
        }
        cairo_restore(cr);
    }
    out.push_back({"koma.png", std::move(s), Use::AsIs});
}

}  // namespace artgen

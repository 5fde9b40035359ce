// The board and the hand panels. The board's 9 x 9 cells of 64 x 64 start at (112, 12); the
// back picture carries the wood and the grid, the fore picture only the frame around the cells
// (it is drawn over the pieces, so it never reaches into a cell). The hand panels stand at
// x 16 and 704 from y 16: an up-arrow zone, six light slots and a down-arrow zone.
#include <cmath>

#include "tools/artgen/pictures.h"

namespace artgen {

namespace {

constexpr int kCellsX = 112, kCellsY = 12, kCell = 64, kCellsSize = 9 * kCell;
// The wooden slab around the cells; the frame is the ring between it and the cells.
constexpr double kSlabX = 100, kSlabY = 0, kSlabW = 600, kSlabH = 600;

const WoodTone kBoardWood{0xE8B874, 0xA8692E};
const WoodTone kFrameWood{0xA5652F, 0x4E2A12};
const WoodTone kPanelWood{0xF4E2BE, 0xD7B582};

void paintSurface(cairo_t* cr, const Surface& source, double x, double y) {
    cairo_set_source_surface(cr, source.get(), x, y);
    cairo_fill(cr);
}

Surface drawBoardBack() {
    Surface s = newSurface(800, 600);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();

    // A soft shadow to the right and below the slab, short of the right hand panel at x 704.
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, kSlabX + 1 + i, kSlabY + 1 + i, kSlabW, kSlabH, 8);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.07);
        cairo_fill(cr);
    }

    Surface wood = makeWood(static_cast<int>(kSlabW), static_cast<int>(kSlabH), kBoardWood, 17, 11);
    roundedRect(cr, kSlabX, kSlabY, kSlabW, kSlabH, 7);
    paintSurface(cr, wood, kSlabX, kSlabY);

    // A gentle sheen across the playing area, brighter towards the upper left.
    cairo_rectangle(cr, kCellsX, kCellsY, kCellsSize, kCellsSize);
    cairo_pattern_t* sheen =
        cairo_pattern_create_linear(kCellsX, kCellsY, kCellsX + kCellsSize, kCellsY + kCellsSize);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 0.97, 0.88, 0.16);
    cairo_pattern_add_color_stop_rgba(sheen, 0.6, 1, 0.97, 0.88, 0.0);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 0.3, 0.15, 0.0, 0.1);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);

    // The grid: inner lines between cells, a heavier outline around the playing area.
    setHex(cr, 0x2A1608, 0.82);
    cairo_set_line_width(cr, 1.6);
    for (int i = 1; i < 9; ++i) {
        double p = i * kCell;
        cairo_move_to(cr, kCellsX + p, kCellsY);
        cairo_line_to(cr, kCellsX + p, kCellsY + kCellsSize);
        cairo_move_to(cr, kCellsX, kCellsY + p);
        cairo_line_to(cr, kCellsX + kCellsSize, kCellsY + p);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    cairo_rectangle(cr, kCellsX, kCellsY, kCellsSize, kCellsSize);
    cairo_stroke(cr);
    // Star points where the lines after the third and sixth rows and columns cross.
    for (int gx : {3, 6})
        for (int gy : {3, 6}) {
            cairo_arc(cr, kCellsX + gx * kCell, kCellsY + gy * kCell, 4.2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    return s;
}

Surface drawBoardFore() {
    Surface s = newSurface(800, 600);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();

    // The frame ring, filled with darker wood; even-odd leaves the cells untouched.
    auto ringPath = [&] {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        roundedRect(cr, kSlabX, kSlabY, kSlabW, kSlabH, 7);
        cairo_rectangle(cr, kCellsX, kCellsY, kCellsSize, kCellsSize);
    };
    Surface wood = makeWood(static_cast<int>(kSlabW), static_cast<int>(kSlabH), kFrameWood, 23, 7);
    ringPath();
    cairo_clip_preserve(cr);
    paintSurface(cr, wood, kSlabX, kSlabY);

    // Bevel: light along the outer edge, a dark groove along the inner edge (outside the cells).
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, 2);
    roundedRect(cr, kSlabX + 1, kSlabY + 1, kSlabW - 2, kSlabH - 2, 6);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.45);
    cairo_stroke(cr);
    cairo_rectangle(cr, kCellsX - 1, kCellsY - 1, kCellsSize + 2, kCellsSize + 2);
    cairo_set_source_rgba(cr, 0.12, 0.05, 0.0, 0.85);
    cairo_stroke(cr);
    cairo_rectangle(cr, kCellsX - 4, kCellsY - 4, kCellsSize + 8, kCellsSize + 8);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.35);
    cairo_stroke(cr);

    // Brass corner fittings, inside the ring.
    const double inset = 2, arm = 38, t = 8;
    for (int corner = 0; corner < 4; ++corner) {
        cairo_save(cr);
        double cx = corner % 2 == 0 ? kSlabX : kSlabX + kSlabW;
        double cy = corner < 2 ? kSlabY : kSlabY + kSlabH;
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, corner % 2 == 0 ? 1 : -1, corner < 2 ? 1 : -1);
        cairo_new_path(cr);
        cairo_move_to(cr, inset, inset);
        cairo_line_to(cr, inset + arm, inset);
        cairo_line_to(cr, inset + arm, inset + t);
        cairo_line_to(cr, inset + t, inset + t);
        cairo_line_to(cr, inset + t, inset + arm);
        cairo_line_to(cr, inset, inset + arm);
        cairo_close_path(cr);
        cairo_pattern_t* brass = cairo_pattern_create_linear(0, 0, arm, arm);
        cairo_pattern_add_color_stop_rgb(brass, 0, 0.98, 0.85, 0.5);
        cairo_pattern_add_color_stop_rgb(brass, 1, 0.66, 0.46, 0.16);
        cairo_set_source(cr, brass);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(brass);
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgba(cr, 0.3, 0.18, 0.05, 0.9);
        cairo_stroke(cr);
        cairo_arc(cr, inset + t / 2, inset + t / 2, 1.6, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.35, 0.2, 0.05, 0.9);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return s;
}

// Panel geometry: 64 wide, arrow zones of 32 above and below six 64 x 64 slots.
constexpr int kPanelW = 64, kPanelH = 448, kArrowH = 32;

void arrow(cairo_t* cr, double cy, bool up) {
    double dir = up ? -1 : 1;
    cairo_move_to(cr, 32, cy + dir * 7);
    cairo_line_to(cr, 32 + 12, cy - dir * 6);
    cairo_line_to(cr, 32 - 12, cy - dir * 6);
    cairo_close_path(cr);
    setHex(cr, 0x3E220E);
    cairo_fill(cr);
}

Surface drawPanelBack() {
    Surface s = newSurface(kPanelW, kPanelH);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    Surface wood = makeWood(kPanelW, kPanelH, kPanelWood, 31, 6);
    roundedRect(cr, 0, 0, kPanelW, kPanelH, 6);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    paintSurface(cr, wood, 0, 0);

    // Arrow zones in a deeper wood.
    for (double zy : {0.0, static_cast<double>(kPanelH - kArrowH)}) {
        cairo_rectangle(cr, 0, zy, kPanelW, kArrowH);
        setHex(cr, 0xB27A42, 0.75);
        cairo_fill(cr);
    }
    // Slots: a paler inset so the black counts in their corners stand out.
    for (int k = 0; k < 6; ++k) {
        double sy = kArrowH + k * 64;
        roundedRect(cr, 3, sy + 3, 58, 58, 5);
        setHex(cr, 0xFFF8E8, 0.55);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    arrow(cr, kArrowH / 2.0, true);
    arrow(cr, kPanelH - kArrowH / 2.0, false);
    return s;
}

Surface drawPanelFore() {
    Surface s = newSurface(kPanelW, kPanelH);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    // Separators between the zones and the slots, then the outer rim.
    setHex(cr, 0x5A3415, 0.9);
    cairo_set_line_width(cr, 2);
    for (double y : {static_cast<double>(kArrowH), static_cast<double>(kPanelH - kArrowH)}) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kPanelW, y);
    }
    cairo_stroke(cr);
    setHex(cr, 0x5A3415, 0.35);
    cairo_set_line_width(cr, 1);
    for (int k = 1; k < 6; ++k) {
        double y = kArrowH + k * 64 + 0.5;
        cairo_move_to(cr, 4, y);
        cairo_line_to(cr, kPanelW - 4, y);
    }
    cairo_stroke(cr);
    roundedRect(cr, 1, 1, kPanelW - 2, kPanelH - 2, 5);
    cairo_set_line_width(cr, 2);
    setHex(cr, 0x4A2A10);
    cairo_stroke(cr);
    return s;
}

Surface drawPanelChange() {
    Surface s = newSurface(16, 64);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    for (int half = 0; half < 2; ++half) {
        double top = half * 32;
        roundedRect(cr, 1, top + 1, 14, 30, 3);
        cairo_pattern_t* face = cairo_pattern_create_linear(0, top, 0, top + 32);
        cairo_pattern_add_color_stop_rgb(face, 0, 1, 0.97, 0.9);
        cairo_pattern_add_color_stop_rgb(face, 1, 0.87, 0.78, 0.62);
        cairo_set_source(cr, face);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(face);
        cairo_set_line_width(cr, 1.2);
        setHex(cr, 0x5A3415);
        cairo_stroke(cr);
        setHex(cr, 0x2A1608);
        cairo_rectangle(cr, 3.5, top + 14.5, 9, 3);
        if (half == 0) cairo_rectangle(cr, 6.5, top + 11.5, 3, 9);
        cairo_fill(cr);
    }
    return s;
}

}  // namespace

void addBoard(std::vector<Picture>& out) {
    out.push_back({"board_back.png", drawBoardBack(), Use::AsIs});
    out.push_back({"board_fore.png", drawBoardFore(), Use::AsIs});
    out.push_back({"havepieces_back.png", drawPanelBack(), Use::AsIs});
    out.push_back({"havepieces_fore.png", drawPanelFore(), Use::AsIs});
    out.push_back({"havepieces_change.png", drawPanelChange(), Use::AsIs});
}

}  // namespace artgen

// The desktop icon: one of each game's pieces on a square of board wood, drawn as paths so the
// same drawing serves every PNG size and the SVG.
#include <cairo-svg.h>

#include <cstdio>

#include "tools/artgen/icon.h"
#include "tools/artgen/pictures.h"

namespace fs = std::filesystem;

namespace artgen {

namespace {

// Draws the icon on a 256 x 256 unit square at the origin.
void drawIcon(cairo_t* cr) {
    // The wooden tile with a darker rim.
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 8, 0, 248);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0xF0 / 255.0, 0xC8 / 255.0, 0x8A / 255.0);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0xB8 / 255.0, 0x78 / 255.0, 0x3A / 255.0);
    roundedRect(cr, 8, 8, 240, 240, 36);
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    cairo_set_line_width(cr, 8);
    setHex(cr, 0x5A3415);
    cairo_stroke(cr);

    // Two by two cells of the board.
    setHex(cr, 0x3E220E, 0.8);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 128, 24);
    cairo_line_to(cr, 128, 232);
    cairo_move_to(cr, 24, 128);
    cairo_line_to(cr, 232, 128);
    cairo_stroke(cr);

    // A go stone, a reversi disc, a chess king and a shogi king, each in its 64-unit cell
    // scaled to fill a quarter.
    const double scale = 1.6, inset = (128 - 64 * scale) / 2;
    for (int which = 0; which < 4; ++which) {
        cairo_save(cr);
        cairo_translate(cr, (which % 2) * 120 + 8 + inset, (which / 2) * 120 + 8 + inset);
        cairo_scale(cr, scale, scale);
        if (which == 0) drawGoStone(cr, true);
        if (which == 1) drawReversiDisc(cr, false);
        if (which == 2) drawChessPiece(cr, 7, true);
        if (which == 3) drawShogiTile(cr, "王", false, 1.0);
        cairo_restore(cr);
    }
}

bool makeDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) std::fprintf(stderr, "kolvaro-artgen: cannot create %s\n", dir.string().c_str());
    return !ec;
}

}  // namespace

Surface makeIcon(int size) {
    Surface s = newSurface(size, size);
    Context ctx = newContext(s);
    cairo_scale(ctx.get(), size / 256.0, size / 256.0);
    drawIcon(ctx.get());
    return s;
}

bool writeIcons(const fs::path& hicolor) {
    bool ok = true;
    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path dir = hicolor / name / "apps";
        if (!makeDirectory(dir)) return false;
        if (!writePng(makeIcon(size), (dir / "kolvaro.png").string())) {
            std::fprintf(stderr, "kolvaro-artgen: cannot write %s\n",
                         (dir / "kolvaro.png").c_str());
            ok = false;
        }
    }
    const fs::path dir = hicolor / "scalable" / "apps";
    if (!makeDirectory(dir)) return false;
    const fs::path svg = dir / "kolvaro.svg";
    Surface surface(cairo_svg_surface_create(svg.c_str(), 256, 256));
    // Plain ids in the SVG: the same drawing gives the same file.
    cairo_svg_surface_restrict_to_version(surface.get(), CAIRO_SVG_VERSION_1_1);
    {
        Context ctx(cairo_create(surface.get()));
        drawIcon(ctx.get());
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "kolvaro-artgen: cannot write %s\n", svg.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace artgen

// The contact sheet and the two composed screens: a review aid, written beside the run folder,
// never loaded by the game. Pictures are shown the way the game draws them: silhouette buttons
// black at rest and red when hovered, effects added onto black.
#include <cmath>
#include <string>

#include "tools/artgen/pictures.h"

namespace artgen {

namespace {

// Returns the first picture with that name; when none matches it falls back to the first picture,
// so the list must not be empty.
const Picture& find(const std::vector<Picture>& pictures, const std::string& name) {
    for (const Picture& p : pictures)
        if (p.name == name) return p;
    return pictures.front();
}

void blit(cairo_t* cr, const Picture& p, double x, double y) {
    cairo_set_source_surface(cr, p.surface.get(), x, y);
    cairo_paint(cr);
}

// A sub-rectangle of a picture, as the game's cell cutting does.
void blitCell(cairo_t* cr, const Picture& p, int sx, int sy, int w, int h, double x, double y,
              double alpha = 1.0) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Shifting the source by (sx, sy) lands that cell on (x, y): a cell at (64, 0) drawn at (100,
    // 50) sets the source origin to (36, 50), and the clip keeps the neighbouring cells out.
    cairo_set_source_surface(cr, p.surface.get(), x - sx, y - sy);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// The picture through a colour multiplier of (red, 0, 0) for a white picture: its alpha only.
void silhouette(cairo_t* cr, const Picture& p, double x, double y, double red, double alpha = 1) {
    // Masking uses only the picture's alpha, so any picture shows as one flat colour; red 0 gives
    // the black of a button at rest.
    cairo_set_source_rgba(cr, red, 0, 0, alpha);
    cairo_mask_surface(cr, p.surface.get(), x, y);
}

void sprite(cairo_t* cr, const Picture& koma, int index, double x, double y, bool shadow) {
    // Cells are 64 x 64 in rows of 8: index 21 is column 5, row 2, so sx 320 and sy 128.
    int sx = index % 8 * 64, sy = index / 8 * 64;
    // The shadow is the same cell's alpha in half-black, offset 4 down and right and drawn first
    // so the piece covers it.
    if (shadow) {
        cairo_save(cr);
        cairo_rectangle(cr, x + 4, y + 4, 64, 64);
        cairo_clip(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_mask_surface(cr, koma.surface.get(), x + 4 - sx, y + 4 - sy);
        cairo_restore(cr);
    }
    blitCell(cr, koma, sx, sy, 64, 64, x, y);
}

void fillBox(cairo_t* cr, double x, double y, double w, double h, double r, double g, double b,
             double a) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_fill(cr);
}

void text(cairo_t* cr, const std::string& s, double x, double y, double size, double r, double g,
          double b) {
    selectFace(cr, kGothic, size);
    // The baseline is moved down by the font size, so y reads roughly as the top of the text.
    cairo_move_to(cr, x, y + size);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_show_text(cr, s.c_str());
}

// Draws the frame sheet over a rectangle the way modal dialogs do: corners as they are,
// edges and centre stretched.
void dialogBox(cairo_t* cr, const Picture& frame, double x, double y, double w, double h) {
    // Stretches one 16 x 16 cell of the 3 x 3 sheet over a target rectangle: column index % 3, row
    // index / 3, scaled by target size over 16.
    auto cell = [&](int index, double x0, double y0, double x1, double y1) {
        cairo_save(cr);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_clip(cr);
        cairo_translate(cr, x0, y0);
        cairo_scale(cr, (x1 - x0) / 16, (y1 - y0) / 16);
        cairo_set_source_surface(cr, frame.surface.get(), -(index % 3) * 16, -(index / 3) * 16);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, 16, 16);
        cairo_fill(cr);
        cairo_restore(cr);
    };
    // Corners keep 16 x 16, edges stretch along one axis and the centre along both; a 256 x 100
    // box stretches the top edge 14 times. Both sides need at least 32 units for the middle cells
    // to have positive size.
    cell(0, x, y, x + 16, y + 16);
    cell(2, x + w - 16, y, x + w, y + 16);
    cell(6, x, y + h - 16, x + 16, y + h);
    cell(8, x + w - 16, y + h - 16, x + w, y + h);
    cell(1, x + 16, y, x + w - 16, y + 16);
    cell(3, x, y + 16, x + 16, y + h - 16);
    cell(5, x + w - 16, y + 16, x + w, y + h - 16);
    cell(7, x + 16, y + h - 16, x + w - 16, y + h);
    cell(4, x + 16, y + 16, x + w - 16, y + h - 16);
}

Surface menuPreview(const std::vector<Picture>& pictures) {
    Surface s = newSurface(800, 600);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    blit(cr, find(pictures, "background3.png"), 0, 0);
    blit(cr, find(pictures, "kolvaro_logo.png"), 0, 32);
    const Picture& menu = find(pictures, "mainmenu.png");
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_rectangle(cr, 300, 200 + 128 * i, 224, 112);
        cairo_clip(cr);
        // Slot i sits at 200 + 128i while the source is placed at 200 + 16i, so sheet rows 112i to
        // 112i + 111 show in slot i; the middle slot is drawn in the hover red.
        silhouette(cr, menu, 300, 200 + 128 * i - 112 * i, i == 1 ? 240.0 / 255 : 0);
        cairo_restore(cr);
    }
    silhouette(cr, find(pictures, "owaru.png"), 0, 488, 0);
    silhouette(cr, find(pictures, "kifu.png"), 688, 488, 0);
    fillBox(cr, 120, 568, 560, 24, 0, 0, 0, 0.5);
    text(cr, "対戦で使用する初期陣形を作成します", 124, 572, 16, 1, 1, 1);
    return s;
}

}  // namespace

Surface makeMatchPreview(const std::vector<Picture>& pictures) {
    Surface s = newSurface(800, 600);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    const Picture& koma = find(pictures, "koma.png");
    blit(cr, find(pictures, "background.png"), 0, 0);
    blit(cr, find(pictures, "board_back.png"), 0, 0);

    // Hand panels with a few entries each.
    const int firstHand[][2] = {{1, 12}, {0, 9}, {16, 2}, {21, 1}};
    const int secondHand[][2] = {{9, 11}, {8, 7}, {2 + 8, 1}, {32, 3}};
    for (int side = 0; side < 2; ++side) {
        // The panels sit at the left and right edges; the white box marks the first side's second
        // entry, at 16 + 32 + 64.
        double px = side == 0 ? 16 : 704;
        blit(cr, find(pictures, "havepieces_back.png"), px, 16);
        if (side == 0) fillBox(cr, px, 16 + 32 + 64, 64, 64, 1, 1, 1, 0.5);
        for (int k = 0; k < 4; ++k) {
            const int* entry = side == 0 ? firstHand[k] : secondHand[k];
            double sy = 16 + 32 + 64 * k;
            sprite(cr, koma, entry[0], px, sy, true);
            text(cr, std::to_string(entry[1]), px + 2, sy + 2, 14, 0, 0, 0);
        }
        blit(cr, find(pictures, "havepieces_fore.png"), px, 16);
    }

    // Highlights: cursor, last move, targets.
    auto cellX = [](int x) { return 112.0 + 64 * x; };
    auto cellY = [](int y) { return 12.0 + 64 * y; };
    fillBox(cr, cellX(4), cellY(5), 64, 64, 1, 1, 1, 0.5);
    fillBox(cr, cellX(2), cellY(2), 64, 64, 50 / 255.0, 50 / 255.0, 1, 0.5);
    for (int y = 4; y >= 2; --y)
        fillBox(cr, cellX(4), cellY(y), 64, 64, 1, 50 / 255.0, 50 / 255.0, 0.5);

    // A mixed formation: second player on top, first player at the bottom.
    const int layout[9][9] = {
        {33, 34, 35, 36, 47, 36, 35, 34, 33}, {-1, 38, -1, 11, 15, 14, -1, 37, -1},
        {32, 32, 9, 10, 10, 10, 8, 32, 32},   {-1, -1, -1, -1, -1, -1, 9, -1, -1},
        {-1, -1, 1, -1, -1, -1, -1, 0, -1},   {-1, -1, -1, -1, -1, -1, -1, -1, -1},
        {16, 16, 1, 2, 2, 2, 0, 16, 16},      {-1, 21, -1, 3, 7, 6, -1, 30, -1},
        {17, 18, 19, 20, 23, 20, 19, 18, 17}};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (layout[y][x] >= 0) sprite(cr, koma, layout[y][x], cellX(x), cellY(y), true);
    blit(cr, find(pictures, "board_fore.png"), 0, 0);
    silhouette(cr, find(pictures, "title.png"), 688, 536, 0);

    // One flash and a burst of sparks, added as the game adds them.
    cairo_save(cr);
    // ADD sums colour onto the board, so the dark parts of an effect vanish; save and restore put
    // the operator back afterwards.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    const Picture& ring = find(pictures, "effect02.png");
    // Translating to the centre of cell (6, 3) before scaling makes the 1.2 zoom grow around that
    // centre; the -32 offset centres the 64-unit ring.
    cairo_translate(cr, cellX(6) + 32, cellY(3) + 32);
    cairo_scale(cr, 1.2, 1.2);
    cairo_set_source_surface(cr, ring.surface.get(), -32, -32);
    cairo_paint_with_alpha(cr, 0.8);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int i = 0; i < 10; ++i) {
        // Ten sparks 36 degrees apart, turned by 0.3 radians, 34 units from the centre of cell (2,
        // 2); -16 centres each 32-unit spark.
        double a = i * 2 * M_PI / 10 + 0.3;
        double d = 34;
        cairo_set_source_surface(cr, find(pictures, "effect01.png").surface.get(),
                                 cellX(2) + 32 + std::cos(a) * d - 16,
                                 cellY(2) + 32 + std::sin(a) * d - 16);
        cairo_paint_with_alpha(cr, 0.4);
    }
    cairo_restore(cr);
    return s;
}

Surface makeContactSheet(const std::vector<Picture>& pictures) {
    const int sheetW = 1720, margin = 20, labelH = 26;
    // First pass lays the tiles out, the second draws them.
    struct Tile {
        // Tiles point at their pictures, including the locals matchPic and menuPic, which live
        // until the sheet is drawn.
        const Picture* picture;
        double scale;
        int x, y, w, h;
        std::string caption;
        int extra;  // 0 plain, 1 composed screen
    };
    std::vector<Tile> tiles;
    Surface matchShot = makeMatchPreview(pictures);
    Surface menuShot = menuPreview(pictures);
    Picture matchPic{"match screen (composed)", std::move(matchShot), Use::AsIs};
    Picture menuPic{"title screen (composed)", std::move(menuShot), Use::AsIs};

    // Layout cursor: tiles fill a row left to right and wrap when the next one would pass sheetW -
    // margin, 1700.
    int x = margin, y = 70, rowH = 0;
    auto place = [&](const Picture* p, double scale, int extra) {
        int w = static_cast<int>(std::ceil(surfaceWidth(p->surface) * scale));
        int h = static_cast<int>(std::ceil(surfaceHeight(p->surface) * scale));
        // Silhouette buttons take two copies side by side, rest and hover, with a 10-unit gap;
        // every tile is at least 120 wide.
        int tileW = p->use == Use::Silhouette ? w * 2 + 10 : w;
        tileW = std::max(tileW, 120);
        if (x + tileW > sheetW - margin) {
            x = margin;
            y += rowH + labelH + 24;
            rowH = 0;
        }
        std::string caption = p->name;
        // Caption width is guessed at 7 units per byte plus 110; this second wrap keeps a long
        // name on the sheet, so x 1500 with captionW 300 moves to the next row.
        int captionW = static_cast<int>(caption.size()) * 7 + 110;
        if (x + std::max(tileW, captionW) > sheetW - margin) {
            x = margin;
            y += rowH + labelH + 24;
            rowH = 0;
        }
        if (!extra)
            caption += "  " + std::to_string(surfaceWidth(p->surface)) + "×" +
                       std::to_string(surfaceHeight(p->surface));
        if (scale != 1.0) caption += " (half size)";
        if (p->use == Use::Silhouette) caption += "  rest / hover";
        if (p->use == Use::Additive) caption += "  added on black";
        tiles.push_back({p, scale, x, y, w, h, caption, extra});
        // The cursor moves by the wider of tile and caption plus 24; rowH keeps the tallest
        // picture so the next row clears it.
        x += std::max(tileW, static_cast<int>(caption.size()) * 7) + 24;
        rowH = std::max(rowH, h);
    };
    place(&matchPic, 1.0, 1);
    place(&menuPic, 1.0, 1);
    for (const Picture& p : pictures) {
        // Full 800 x 600 screens are shown at half scale to keep rows short.
        bool full = surfaceWidth(p.surface) == 800 && surfaceHeight(p.surface) == 600;
        place(&p, full ? 0.5 : 1.0, 0);
    }
    const Picture& frame = find(pictures, "dialog.png");
    // The height is known only after layout: the last row's top plus its height, the caption and
    // 150 units for the dialog sample.
    int sheetH = y + rowH + labelH + 150;

    Surface s = newSurface(sheetW, sheetH);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    cairo_set_source_rgb(cr, 0.93, 0.92, 0.9);
    cairo_paint(cr);
    text(cr, "kolvaro — generated pictures", margin, 18, 28, 0.15, 0.1, 0.05);

    for (const Tile& t : tiles) {
        const Picture& p = *t.picture;
        int tileW = p.use == Use::Silhouette ? t.w * 2 + 10 : t.w;
        // Backdrop: a checker for transparency, black for additive effects.
        cairo_save(cr);
        cairo_rectangle(cr, t.x, t.y, tileW, t.h);
        cairo_clip(cr);
        // Additive effects get black, the surface they are added onto; other pictures get an
        // 8-unit checker of two greys that shows transparency.
        if (p.use == Use::Additive) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
        } else {
            for (int cy = 0; cy < t.h; cy += 8)
                for (int cx = 0; cx < tileW; cx += 8) {
                    double v = ((cx / 8 + cy / 8) % 2) ? 0.86 : 0.78;
                    fillBox(cr, t.x + cx, t.y + cy, 8, 8, v, v, v * 0.97, 1);
                }
        }
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, t.x, t.y);
        cairo_scale(cr, t.scale, t.scale);
        if (p.use == Use::Silhouette) {
            silhouette(cr, p, 0, 0, 0);
            // The hover copy is placed inside the scaled frame, so its offset is divided by the
            // scale to land t.w + 10 units to the right.
            silhouette(cr, p, (t.w + 10) / t.scale, 0, 240.0 / 255);
        } else {
            if (p.use == Use::Additive) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            cairo_set_source_surface(cr, p.surface.get(), 0, 0);
            cairo_paint(cr);
        }
        cairo_restore(cr);
        text(cr, t.caption, t.x, t.y + t.h + 4, 14, 0.1, 0.1, 0.1);
    }

    // The frame sheet as a dialog uses it, stretched around a question.
    double dx = margin, dy = y + rowH + labelH + 30;
    dialogBox(cr, frame, dx, dy, 256, 100);
    text(cr, "タイトルに戻りますか？", dx + 32, dy + 32, 16, 1, 1, 1);
    text(cr, "dialog.png drawn as a 256×100 dialog", dx + 270, dy + 40, 14, 0.1, 0.1, 0.1);
    return s;
}

Surface makeMenuPreview(const std::vector<Picture>& pictures) {
    return menuPreview(pictures);
}

}  // namespace artgen

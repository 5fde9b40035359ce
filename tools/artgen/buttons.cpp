// Picture buttons. The game draws them through a colour multiplier that is black at rest and
// turns red while hovered, so only their alpha shape shows: each is a white plate whose words
// and icon are cut out, so the background shows through the letters. White keeps the hovered
// red at full strength.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "platform/language.h"
#include "tools/artgen/pictures.h"
#include "tools/artgen/words.h"

namespace artgen {

namespace {

// An icon paints around the origin within a box of `size` pixels; the caller has set the
// clearing operator, so whatever it fills or strokes is cut out of the plate.
using Icon = std::function<void(cairo_t* cr, double size)>;

void iconKnight(cairo_t* cr, double size) {
    selectFace(cr, kLatin, size);
    textPathCentred(cr, "\u265E", 0, 0);
    cairo_fill(cr);
}

void iconBoard(cairo_t* cr, double size) {
    double cell = size / 4.4, gap = cell * 0.25, span = 3 * cell + 2 * gap;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            cairo_rectangle(cr, -span / 2 + i * (cell + gap), -span / 2 + j * (cell + gap), cell,
                            cell);
    cairo_fill(cr);
}

void iconGear(cairo_t* cr, double size) {
    double r = size * 0.36, tooth = size * 0.14;
    const int teeth = 8;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth * 2; ++i) {
        double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
        double rr = (i % 2 == 0) ? r + tooth : r;
        cairo_arc(cr, 0, 0, rr, a0, a1);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, 0, r * 0.42, 2 * M_PI, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void iconPower(cairo_t* cr, double size) {
    double r = size * 0.36;
    cairo_set_line_width(cr, size * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, 0, size * 0.04, r, -M_PI / 2 + 0.7, 3 * M_PI / 2 - 0.7);
    cairo_move_to(cr, 0, -size * 0.46);
    cairo_line_to(cr, 0, -size * 0.02);
    cairo_stroke(cr);
}

void iconMonitor(cairo_t* cr, double size, double x) {
    double w = size * 0.8, h = size * 0.56;
    cairo_set_line_width(cr, size * 0.08);
    cairo_rectangle(cr, x - w / 2, -size * 0.4, w, h);
    cairo_move_to(cr, x, -size * 0.4 + h);
    cairo_line_to(cr, x, size * 0.3);
    cairo_move_to(cr, x - size * 0.2, size * 0.32);
    cairo_line_to(cr, x + size * 0.2, size * 0.32);
}

void iconOnePc(cairo_t* cr, double size) {
    iconMonitor(cr, size * 1.15, 0);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, side * size * 0.16, -size * 0.13, size * 0.09, 0, 2 * M_PI);
    }
    cairo_fill(cr);
}

void iconTwoPcs(cairo_t* cr, double size) {
    iconMonitor(cr, size * 0.62, -size * 0.36);
    iconMonitor(cr, size * 0.62, size * 0.36);
    cairo_stroke(cr);
    // Signal arcs between the two screens.
    cairo_set_line_width(cr, size * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -size * 0.02, size * (0.07 + i * 0.09), -M_PI * 0.8, -M_PI * 0.2);
    }
    cairo_stroke(cr);
}

// A chip: a square with a smaller square cut out of it and three pins on each side.
void iconChip(cairo_t* cr, double size) {
    double body = size * 0.56, pin = size * 0.14, gap = body / 4;
    cairo_rectangle(cr, -body / 2, -body / 2, body, body);
    cairo_fill(cr);
    for (int i = 1; i <= 3; ++i) {
        double at = -body / 2 + gap * i - size * 0.035;
        cairo_rectangle(cr, at, -body / 2 - pin, size * 0.07, pin);
        cairo_rectangle(cr, at, body / 2, size * 0.07, pin);
        cairo_rectangle(cr, -body / 2 - pin, at, pin, size * 0.07);
        cairo_rectangle(cr, body / 2, at, pin, size * 0.07);
    }
    cairo_fill(cr);
    // The inner square stays white: its outline is a ring of plate left inside the cut.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    cairo_rectangle(cr, -body * 0.28, -body * 0.28, body * 0.56, body * 0.56);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A light bulb: the glass, its neck and two bands of the base.
void iconBulb(cairo_t* cr, double size) {
    double r = size * 0.27;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -size * 0.12, r, M_PI * 0.75, M_PI * 2.25);
    cairo_line_to(cr, size * 0.11, size * 0.2);
    cairo_line_to(cr, -size * 0.11, size * 0.2);
    cairo_close_path(cr);
    cairo_rectangle(cr, -size * 0.11, size * 0.24, size * 0.22, size * 0.06);
    cairo_rectangle(cr, -size * 0.08, size * 0.33, size * 0.16, size * 0.06);
    cairo_fill(cr);
}

void iconHourglass(cairo_t* cr, double size) {
    double w = size * 0.5, h = size * 0.8;
    cairo_rectangle(cr, -w / 2 - 3, -h / 2 - 4, w + 6, 5);
    cairo_rectangle(cr, -w / 2 - 3, h / 2 - 1, w + 6, 5);
    cairo_move_to(cr, -w / 2, -h / 2);
    cairo_line_to(cr, w / 2, -h / 2);
    cairo_line_to(cr, 2, 0);
    cairo_line_to(cr, w / 2, h / 2);
    cairo_line_to(cr, -w / 2, h / 2);
    cairo_line_to(cr, -2, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void iconPlug(cairo_t* cr, double size) {
    double s = size;
    cairo_rectangle(cr, -s * 0.42, -s * 0.2, s * 0.36, s * 0.4);
    cairo_rectangle(cr, -s * 0.06, -s * 0.14, s * 0.16, s * 0.07);
    cairo_rectangle(cr, -s * 0.06, s * 0.07, s * 0.16, s * 0.07);
    // An arrow towards a socket bar.
    cairo_rectangle(cr, s * 0.16, -s * 0.04, s * 0.12, s * 0.08);
    cairo_move_to(cr, s * 0.28, -s * 0.16);
    cairo_line_to(cr, s * 0.42, 0);
    cairo_line_to(cr, s * 0.28, s * 0.16);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void iconBackArrow(cairo_t* cr, double size) {
    cairo_move_to(cr, -size * 0.45, 0);
    cairo_line_to(cr, -size * 0.05, -size * 0.35);
    cairo_line_to(cr, -size * 0.05, -size * 0.13);
    cairo_line_to(cr, size * 0.45, -size * 0.13);
    cairo_line_to(cr, size * 0.45, size * 0.13);
    cairo_line_to(cr, -size * 0.05, size * 0.13);
    cairo_line_to(cr, -size * 0.05, size * 0.35);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void iconPlay(cairo_t* cr, double size) {
    cairo_move_to(cr, -size * 0.3, -size * 0.38);
    cairo_line_to(cr, size * 0.4, 0);
    cairo_line_to(cr, -size * 0.3, size * 0.38);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void iconFolder(cairo_t* cr, double size) {
    double w = size * 0.9, h = size * 0.62;
    cairo_move_to(cr, -w / 2, -h / 2);
    cairo_line_to(cr, -w / 2 + w * 0.35, -h / 2);
    cairo_line_to(cr, -w / 2 + w * 0.45, -h / 2 + h * 0.15);
    cairo_line_to(cr, w / 2, -h / 2 + h * 0.15);
    cairo_line_to(cr, w / 2, h / 2);
    cairo_line_to(cr, -w / 2, h / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void iconSave(cairo_t* cr, double size) {
    double s = size;
    cairo_rectangle(cr, -s * 0.08, -s * 0.45, s * 0.16, s * 0.35);
    cairo_move_to(cr, -s * 0.26, -s * 0.12);
    cairo_line_to(cr, s * 0.26, -s * 0.12);
    cairo_line_to(cr, 0, s * 0.16);
    cairo_close_path(cr);
    cairo_rectangle(cr, -s * 0.42, s * 0.26, s * 0.84, s * 0.12);
    cairo_rectangle(cr, -s * 0.42, s * 0.06, s * 0.12, s * 0.3);
    cairo_rectangle(cr, s * 0.3, s * 0.06, s * 0.12, s * 0.3);
    cairo_fill(cr);
}

// A record sheet: a page with a folded corner and lines of writing.
void iconRecordSheet(cairo_t* cr, double size) {
    const double w = size * 0.62, h = size * 0.8, fold = size * 0.2;
    cairo_set_line_width(cr, size * 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, -w / 2, -h / 2);
    cairo_line_to(cr, w / 2 - fold, -h / 2);
    cairo_line_to(cr, w / 2, -h / 2 + fold);
    cairo_line_to(cr, w / 2, h / 2);
    cairo_line_to(cr, -w / 2, h / 2);
    cairo_close_path(cr);
    for (int i = 0; i < 3; ++i) {
        const double y = -h * 0.12 + i * h * 0.2;
        cairo_move_to(cr, -w * 0.28, y);
        cairo_line_to(cr, w * 0.28, y);
    }
    cairo_stroke(cr);
}

void iconReset(cairo_t* cr, double size) {
    double r = size * 0.32;
    cairo_set_line_width(cr, size * 0.11);
    cairo_arc(cr, 0, 0, r, -M_PI * 0.35, M_PI * 1.45);
    cairo_stroke(cr);
    double a = -M_PI * 0.35;
    double hx = r * std::cos(a), hy = r * std::sin(a);
    cairo_move_to(cr, hx + size * 0.2, hy - size * 0.02);
    cairo_line_to(cr, hx - size * 0.08, hy - size * 0.2);
    cairo_line_to(cr, hx - size * 0.02, hy + size * 0.14);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// An arrow bent back on itself: an action taken back.
void iconUndo(cairo_t* cr, double size) {
    double r = size * 0.26;
    cairo_set_line_width(cr, size * 0.11);
    cairo_arc(cr, size * 0.04, size * 0.04, r, -M_PI * 0.5, M_PI * 0.5);
    cairo_line_to(cr, -size * 0.3, size * 0.04 + r);
    cairo_stroke(cr);
    double top = size * 0.04 - r;
    cairo_move_to(cr, -size * 0.42, top);
    cairo_line_to(cr, -size * 0.1, top - size * 0.2);
    cairo_line_to(cr, -size * 0.1, top + size * 0.2);
    cairo_close_path(cr);
    cairo_rectangle(cr, -size * 0.1, top - size * 0.055, size * 0.14, size * 0.11);
    cairo_fill(cr);
}

void iconSun(cairo_t* cr, double size) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, size * 0.2, 0, 2 * M_PI);
    for (int i = 0; i < 8; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * M_PI / 4);
        cairo_rectangle(cr, size * 0.28, -size * 0.045, size * 0.16, size * 0.09);
        cairo_restore(cr);
    }
    cairo_fill(cr);
}

void iconCloud(cairo_t* cr, double size) {
    double s = size;
    for (auto [x, y, r] :
         {std::array<double, 3>{-0.2, 0.06, 0.18}, {0.05, -0.08, 0.24}, {0.27, 0.08, 0.16}}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x * s, y * s, r * s, 0, 2 * M_PI);
    }
    cairo_rectangle(cr, -0.2 * s, 0.06 * s, 0.47 * s, 0.18 * s);
    cairo_fill(cr);
}

void iconMoon(cairo_t* cr, double size) {
    // A crescent: the outer circle less an offset inner circle, traced along both arcs.
    double r0 = size * 0.38, r1 = r0 * 0.82, cx1 = r0 * 0.5, cy1 = -r0 * 0.3;
    double d = std::hypot(cx1, cy1), a = (r0 * r0 - r1 * r1 + d * d) / (2 * d);
    double h = std::sqrt(r0 * r0 - a * a);
    double mx = a * cx1 / d, my = a * cy1 / d;
    double ax = mx - h * cy1 / d, ay = my + h * cx1 / d, bx = mx + h * cy1 / d,
           by = my - h * cx1 / d;
    double t0a = std::atan2(ay, ax), t0b = std::atan2(by, bx);
    if (t0b < t0a) t0b += 2 * M_PI;
    double mid = (t0a + t0b) / 2;
    if (std::hypot(r0 * std::cos(mid) - cx1, r0 * std::sin(mid) - cy1) < r1) {
        std::swap(ax, bx);
        std::swap(ay, by);
        std::swap(t0a, t0b);
        if (t0b < t0a) t0b += 2 * M_PI;
    }
    cairo_arc(cr, 0, 0, r0, t0a, t0b);
    double t1b = std::atan2(by - cy1, bx - cx1), t1a = std::atan2(ay - cy1, ax - cx1);
    cairo_arc_negative(cr, cx1, cy1, r1, t1b, t1a);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void iconSparkle(cairo_t* cr, double size) {
    for (auto [x, y, r] : {std::array<double, 3>{-0.08, 0.06, 0.36}, {0.3, -0.26, 0.16}}) {
        x *= size;
        y *= size;
        r *= size;
        double k = 0.16;
        cairo_move_to(cr, x, y - r);
        cairo_curve_to(cr, x + r * k, y - r * k, x + r * k, y - r * k, x + r, y);
        cairo_curve_to(cr, x + r * k, y + r * k, x + r * k, y + r * k, x, y + r);
        cairo_curve_to(cr, x - r * k, y + r * k, x - r * k, y + r * k, x - r, y);
        cairo_curve_to(cr, x - r * k, y - r * k, x - r * k, y - r * k, x, y - r);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void iconNone(cairo_t* cr, double size) {
    double r = size * 0.36;
    cairo_set_line_width(cr, size * 0.1);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_move_to(cr, -r * 0.7, r * 0.7);
    cairo_line_to(cr, r * 0.7, -r * 0.7);
    cairo_stroke(cr);
}

void cutOut(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

// One button plate at (x, y, w x h): a white rounded plate with an engraved inner line; the
// icon (if any) sits in a square at the left, the words (in the language being drawn) are
// centred in the rest.
void plate(cairo_t* cr, double x, double y, double w, double h, const char* original,
           const Icon& icon, double textSize) {
    const std::string said = original ? say(original) : std::string();
    const char* words = original ? said.c_str() : nullptr;
    double radius = std::min(h * 0.24, 20.0);
    roundedRect(cr, x, y, w, h, radius);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(fill, 0, 1, 1, 1, 0.92);
    cairo_pattern_add_color_stop_rgba(fill, 1, 1, 1, 1, 0.8);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);

    double inset = std::max(4.0, h * 0.06);
    roundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, radius - inset * 0.6);
    cairo_set_line_width(cr, h >= 80 ? 2 : 1.5);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_stroke(cr);
    cairo_restore(cr);

    // The icon and the words form one group, centred on the plate.
    double left = x + inset * 2, right = x + w - inset * 2, centre = (left + right) / 2;
    double box = 0, gap = 0, textWidth = 0;
    if (icon) box = words ? std::min(h * 0.62, w * 0.3) : std::min(w, h) * 0.56;
    if (icon && words) gap = box * 0.3;
    if (words) {
        selectFittedFace(cr, words, faceFor(said), textSize, right - left - box - gap, h * 0.62,
                         boldFor(said));
        textWidth = inkExtents(cr, words).width;
    }
    double groupLeft = centre - (box + gap + textWidth) / 2;
    if (icon) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_translate(cr, groupLeft + box / 2, y + h / 2);
        cairo_new_path(cr);
        icon(cr, box);
        cairo_restore(cr);
    }
    if (words) {
        textPathCentred(cr, words, groupLeft + box + gap + textWidth / 2, y + h / 2);
        // A hairline stroke gives the thin gothic strokes more body at this size.
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_set_line_width(cr, textSize > 30 ? 1.6 : 0.8);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

Surface button(int w, int h, const char* words, const Icon& icon, double textSize,
               double margin = 2) {
    Surface s = newSurface(w, h);
    Context ctx = newContext(s);
    plate(ctx.get(), margin, margin, w - 2 * margin, h - 2 * margin, words, icon, textSize);
    return s;
}

// A square title button: an icon over one word, as the exit button.
Surface squareButton(const char* words, const Icon& icon) {
    Surface s = newSurface(112, 112);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    plate(cr, 6, 6, 100, 100, nullptr, nullptr, 0);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_translate(cr, 56, 40);
    cairo_new_path(cr);
    icon(cr, 40);
    cairo_restore(cr);
    const std::string said = say(words);
    textPathFitted(cr, said, faceFor(said), 30, 70, 30, 56, 80, boldFor(said));
    cairo_set_line_width(cr, 1);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
    return s;
}

// A small button with its words on two lines.
// A button with words on two lines, given as one text with a line break so that each language
// breaks its own sentence where it reads best ("この局面から" / "対戦", "Play" / "from here").
Surface twoLineButton(int w, int h, const char* words, double margin = 2) {
    Surface s = newSurface(w, h);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    plate(cr, margin, margin, w - 2 * margin, h - 2 * margin, nullptr, nullptr, 0);
    const double lineHeight = (h - 2 * margin) * 0.34, width = w - 8 * margin - 8;
    const std::string said = say(words);
    const std::size_t cut = std::min(said.find('\n'), said.size());
    const std::string upperSaid = said.substr(0, cut);
    const std::string lowerSaid = cut < said.size() ? said.substr(cut + 1) : std::string();
    textPathFitted(cr, upperSaid, faceFor(upperSaid), 20, width, lineHeight, w / 2.0, h * 0.34,
                   boldFor(upperSaid));
    textPathFitted(cr, lowerSaid, faceFor(lowerSaid), 20, width, lineHeight, w / 2.0, h * 0.68,
                   boldFor(lowerSaid));
    cutOut(cr);
    return s;
}

Surface mainMenuSheet() {
    Surface s = newSurface(224, 336);
    Context ctx = newContext(s);
    struct Entry {
        const char* words;
        Icon icon;
    } entries[] = {{N_("対戦"), iconKnight}, {N_("陣形作成"), iconBoard}, {N_("設定"), iconGear}};
    for (int i = 0; i < 3; ++i)
        plate(ctx.get(), 4, i * 112 + 6, 216, 100, entries[i].words, entries[i].icon, 50);
    return s;
}

// An option choice: a square plate with the mood's icon and its number in the corner.
Surface optionChoice(int number, const Icon& icon) {
    Surface s = newSurface(80, 80);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    plate(cr, 3, 3, 74, 74, nullptr, icon, 0);
    std::string digit = std::to_string(number);
    textPathFitted(cr, digit, kLatin, 18, 14, 16, 63, 63, true);
    cutOut(cr);
    return s;
}

}  // namespace

void addButtons(std::vector<Picture>& out) {
    auto add = [&](const char* name, Surface s, bool words = true) {
        out.push_back({name, std::move(s), Use::Silhouette, words});
    };
    add("mainmenu.png", mainMenuSheet());
    add("owaru.png", squareButton(N_("終了"), iconPower));
    add("kifu.png", squareButton(N_("棋譜"), iconRecordSheet));
    add("fromhere.png", twoLineButton(112, 56, N_("この局面から\n対戦")));
    add("offline.png", button(560, 88, N_("一台で対戦"), iconOnePc, 46, 5));
    add("computer.png", button(560, 88, N_("コンピュータと対戦"), iconChip, 46, 5));
    add("online.png", button(560, 88, N_("通信対戦"), iconTwoPcs, 46, 5));
    add("waitconnect.png", button(560, 112, N_("接続を待つ"), iconHourglass, 54, 6));
    add("actconnect.png", button(560, 112, N_("接続する"), iconPlug, 54, 6));
    add("back.png", button(240, 80, N_("もどる"), iconBackArrow, 36, 4));
    add("start.png", button(240, 80, N_("開始"), iconPlay, 40, 4));
    add("title.png", button(112, 56, N_("タイトル"), nullptr, 22));
    add("hint.png", button(112, 56, N_("ヒント"), iconBulb, 22));
    // Narrower than its neighbours: the left column ends where the board's frame begins (x 100).
    add("matta.png", button(96, 56, N_("待った"), iconUndo, 22));
    add("open.png", button(112, 56, N_("開く"), iconFolder, 24));
    add("save.png", button(112, 56, N_("保存"), iconSave, 24));
    add("init.png", button(112, 56, N_("初期化"), iconReset, 22));
    add("option_1.png", optionChoice(1, iconSun), false);
    add("option_2.png", optionChoice(2, iconCloud), false);
    add("option_3.png", optionChoice(3, iconMoon), false);
    add("option_on.png", button(160, 80, N_("あり"), iconSparkle, 36, 3));
    add("option_off.png", button(160, 80, N_("なし"), iconNone, 36, 3));
    // Each language by its own name, the same in both sets.
    add("option_japanese.png", button(160, 64, "日本語", nullptr, 30, 3), false);
    add("option_english.png", button(160, 64, "English", nullptr, 30, 3), false);
}

}  // namespace artgen

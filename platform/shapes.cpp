// Shapes: boxes, lines and triangles in one colour, drawn with the current blend mode.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/draw_list.h"
#include "platform/platform_state.h"

namespace platform {
using namespace detail;

namespace {

// Clamps each channel to 0..255 and packs it as 0xRRGGBB in the low 24 bits, so {300, -5, 16}
// becomes 0xFF0010; the top byte stays zero.
std::uint32_t packedColor(Color c) {
    auto byte = [](int v) { return std::uint32_t(std::clamp(v, 0, 255)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Reverses packedColor, so a channel that was clamped comes back clamped, not as passed.
Color unpacked(std::uint32_t c) {
    return {int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)};
}

// Copies as many ints as the list holds into the front of c.v: four for boxes and lines, six for
// triangles. The defaults give triangles an unfilled, one-pixel command.
void recordShape(DrawOp op, std::initializer_list<int> v, Color color, bool filled = false,
                 int thickness = 1) {
    DrawCommand c;
    c.op = op;
    std::copy(v.begin(), v.end(), c.v);
    c.color = packedColor(color);
    c.flag = filled;
    c.thickness = thickness;
    recordDraw(std::move(c));
}

}  // namespace

void drawBox(int x1, int y1, int x2, int y2, Color color, bool filled) {
    // A box with no width or height is dropped before it is recorded. Corners may come in either
    // order, because rasterBox sorts them.
    if (x1 == x2 || y1 == y2) return;
    recordShape(DrawOp::Box, {x1, y1, x2, y2}, color, filled);
}

void drawLine(int x1, int y1, int x2, int y2, Color color, int thickness) {
    recordShape(DrawOp::Line, {x1, y1, x2, y2}, color, false, thickness);
}

void drawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Color color) {
    recordShape(DrawOp::Triangle, {x1, y1, x2, y2, x3, y3}, color);
}

void detail::rasterBox(const DrawCommand& c) {
    State& s = state();
    const int x1 = c.v[0], y1 = c.v[1], x2 = c.v[2], y2 = c.v[3];
    // Normalises the corners, so (10,5)-(2,8) becomes an 8x3 rectangle at (2,5).
    SDL_Rect r{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    prepareShape(unpacked(c.color));
    if (c.flag)
        SDL_RenderFillRect(s.renderer, &r);
    else
        SDL_RenderDrawRect(s.renderer, &r);
}

void detail::rasterLine(const DrawCommand& c) {
    State& s = state();
    const int x1 = c.v[0], y1 = c.v[1], x2 = c.v[2], y2 = c.v[3], thickness = c.thickness;
    prepareShape(unpacked(c.color));
    // Any thickness of 1 or less, zero and negatives included, draws a plain one-pixel line.
    if (thickness <= 1) {
        SDL_RenderDrawLine(s.renderer, x1, y1, x2, y2);
        return;
    }
    // A thick line is a quad around the segment, `thickness` pixels across.
    double dx = x2 - x1, dy = y2 - y1;
    double length = std::hypot(dx, dy);
    // Equal endpoints have no direction to take a normal from, so a thick line of zero length
    // draws nothing and avoids dividing by zero.
    if (length == 0) return;
    // The unit normal is scaled to half the thickness. From (0,0) to (10,0) at thickness 4: nx=0,
    // ny=2, giving the corners (0,2), (10,2), (10,-2) and (0,-2).
    double nx = -dy / length * thickness / 2.0, ny = dx / length * thickness / 2.0;
    Uint8 r, g, b, a;
    // The vertex colour is read back from the renderer after prepareShape, so the geometry gets
    // the same colour and alpha as the rectangle and line calls.
    SDL_GetRenderDrawColor(s.renderer, &r, &g, &b, &a);
    SDL_Color col{r, g, b, a};
    SDL_Vertex v[4] = {{{float(x1 + nx), float(y1 + ny)}, col, {0, 0}},
                       {{float(x2 + nx), float(y2 + ny)}, col, {0, 0}},
                       {{float(x2 - nx), float(y2 - ny)}, col, {0, 0}},
                       {{float(x1 - nx), float(y1 - ny)}, col, {0, 0}}};
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal 0-2 and cover the quad.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(s.renderer, nullptr, v, 4, indices, 6);
}

void detail::rasterTriangle(const DrawCommand& c) {
    State& s = state();
    prepareShape(unpacked(c.color));
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(s.renderer, &r, &g, &b, &a);
    SDL_Color col{r, g, b, a};
    SDL_Vertex v[3] = {{{float(c.v[0]), float(c.v[1])}, col, {0, 0}},
                       {{float(c.v[2]), float(c.v[3])}, col, {0, 0}},
                       {{float(c.v[4]), float(c.v[5])}, col, {0, 0}}};
    // With no index list, the three vertices are drawn in order as one triangle.
    SDL_RenderGeometry(s.renderer, nullptr, v, 3, nullptr, 0);
}

}  // namespace platform

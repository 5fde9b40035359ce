// The dialog frame and the two effect images. The frame is cut into 3 x 3 cells of 16 x 16 and
// its edges and centre are stretched, so those cells are uniform along the stretch. Effects are
// added onto the screen: dark means invisible, so they are bright on transparency.
#include <algorithm>
#include <cmath>

#include "tools/artgen/pictures.h"

namespace artgen {

namespace {

Surface dialogFrame() {
    Surface s = newSurface(48, 48);
    Context ctx = newContext(s);
    cairo_t* cr = ctx.get();
    // Black lacquer with gold lines: white text reads on it, and a button's half-black box over
    // it stays black. Every rounded corner fits inside its 16 x 16 corner cell.
    roundedRect(cr, 0.5, 0.5, 47, 47, 8);
    setHex(cr, 0x000000, 0.9);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setHex(cr, 0x6B4A1C, 0.95);
    cairo_stroke(cr);
    roundedRect(cr, 4, 4, 40, 40, 5);
    cairo_set_line_width(cr, 2);
    setHex(cr, 0xD9A441);
    cairo_stroke(cr);
    roundedRect(cr, 7.5, 7.5, 33, 33, 3);
    cairo_set_line_width(cr, 1);
    setHex(cr, 0xD9A441, 0.35);
    cairo_stroke(cr);
    return s;
}

// Writes an image pixel by pixel from a function returning colour (0..1) and alpha (0..1).
template <typename F>
Surface radialImage(int size, F shade) {
    Surface s = newSurface(size, size);
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    double c = size / 2.0;
    for (int py = 0; py < size * pictureScale(); ++py) {
        auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
        const double y = pixelCentre(py);
        for (int px = 0; px < size * pictureScale(); ++px) {
            const double x = pixelCentre(px);
            double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            double r, g, b, a;
            shade(d, r, g, b, a);
            a = std::clamp(a, 0.0, 1.0);
            auto q = [&](double v) {
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255));
            };
            uint32_t alpha = static_cast<uint32_t>(std::lround(a * 255));
            row[px] = alpha << 24 | std::min(q(r), alpha) << 16 | std::min(q(g), alpha) << 8 |
                      std::min(q(b), alpha);
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

// A warm glowing spark: a white-hot core fading through gold to nothing at the edge.
Surface spark() {
    return radialImage(32, [](double d, double& r, double& g, double& b, double& a) {
        double t = d / 15.5;
        double core = std::exp(-t * t * 18);
        double glow = std::max(0.0, 1 - t) * std::max(0.0, 1 - t);
        r = 1;
        g = 0.78 + 0.22 * core;
        b = 0.35 + 0.65 * core;
        a = std::min(1.0, core + 0.85 * glow);
    });
}

// A bright ring with a faint inner glow, cool white-blue.
Surface flashRing() {
    return radialImage(64, [](double d, double& r, double& g, double& b, double& a) {
        double ring = std::exp(-std::pow((d - 24) / 2.6, 2));
        double halo = 0.22 * std::exp(-std::pow((d - 24) / 6.0, 2));
        double inner = 0.06 * std::exp(-std::pow(d / 14, 2));
        double fade = std::clamp((31.5 - d) / 3.0, 0.0, 1.0);
        r = 0.75 + 0.25 * ring;
        g = 0.9 + 0.1 * ring;
        b = 1;
        a = (ring + halo + inner) * fade;
    });
}

}  // namespace

void addDialogAndEffects(std::vector<Picture>& out) {
    out.push_back({"dialog.png", dialogFrame(), Use::AsIs});
    out.push_back({"effect01.png", spark(), Use::Additive});
    out.push_back({"effect02.png", flashRing(), Use::Additive});
}

}  // namespace artgen

/*
 * Holds the picture scale that the helpers share and builds cairo surfaces whose pixel size is the
 * unit size times that scale, so all drawing stays in scale-1 coordinates. The text helpers select
 * a face, measure its ink and add centred, optionally shrunk outlines to the current path. Seeded
 * hashing and Rng give repeatable noise, which makeWood samples pixel by pixel to write grain
 * straight into a surface. writePng nudges one exact colour before saving. setPictureScale must
 * come before a picture's surfaces are made, because newSurface, pixelCentre and makeWood read the
 * scale at call time.
 */
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
int scale = 1;
}  // namespace

void setPictureScale(int k) {
    scale = k;
}

int pictureScale() {
    return scale;
}

Surface newSurface(int width, int height) {
    // The pixel size is the unit size times the scale: 800 x 600 at scale 2 gives 1600 x 1200
    // pixels, and the device scale then lets callers draw in units.
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale));
    cairo_surface_set_device_scale(s.get(), scale, scale);
    return s;
}

Context newContext(const Surface& surface) {
    Context cr(cairo_create(surface.get()));
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off for outlines and metrics, glyph shapes and extents do not depend on the
    // pixel grid, so a text fits the same at scale 1 and 2.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr.get(), options);
    cairo_font_options_destroy(options);
    return cr;
}

int surfaceWidth(const Surface& surface) {
    double x = 1, y = 1;
    cairo_surface_get_device_scale(surface.get(), &x, &y);
    // Divides the pixel width by the device scale: 1600 pixels at scale 2 gives 800.
    return static_cast<int>(cairo_image_surface_get_width(surface.get()) / x);
}
int surfaceHeight(const Surface& surface) {
    double x = 1, y = 1;
    cairo_surface_get_device_scale(surface.get(), &x, &y);
    return static_cast<int>(cairo_image_surface_get_height(surface.get()) / y);
}

// Scale 2 maps pixel 3 to 3.5 / 2 - 0.5 = 1.25, the centre of that pixel in a frame where scale-1
// pixel n has its centre at n.
double pixelCentre(int pixel) {
    // Exact for the scale of 1: x + 0.5 - 0.5.
    return (pixel + 0.5) / scale - 0.5;
}

void selectFace(cairo_t* cr, const char* face, double size, bool bold) {
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

cairo_text_extents_t inkExtents(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e;
}

void textPathCentred(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e = inkExtents(cr, text);
    // x_bearing + width / 2 is the ink centre's offset from the origin, so subtracting it puts the
    // ink box centre, not the advance box, on (cx, cy).
    cairo_move_to(cr, cx - (e.x_bearing + e.width / 2), cy - (e.y_bearing + e.height / 2));
    cairo_text_path(cr, text.c_str());
}

double textPathFitted(cairo_t* cr, const std::string& text, const char* face, double size,
                      double maxWidth, double maxHeight, double cx, double cy, bool bold) {
    double chosen = selectFittedFace(cr, text, face, size, maxWidth, maxHeight, bold);
    textPathCentred(cr, text, cx, cy);
    return chosen;
}

double selectFittedFace(cairo_t* cr, const std::string& text, const char* face, double size,
                        double maxWidth, double maxHeight, bool bold) {
    selectFace(cr, face, size, bold);
    cairo_text_extents_t e = inkExtents(cr, text);
    // This local shadows the picture scale and is a size factor; extents are measured once at
    // `size` and assumed to shrink in proportion.
    double scale = 1.0;
    if (e.width > maxWidth) scale = std::min(scale, maxWidth / e.width);
    if (e.height > maxHeight) scale = std::min(scale, maxHeight / e.height);
    // Rounded down to quarter points: size 20 with ink 150 wide and a limit of 100 gives 20 x
    // 0.667 x 4 = 53.3, floor 53, so 13.25; text that already fits is still floored, 13.3 becoming
    // 13.25.
    double chosen = std::floor(size * scale * 4) / 4;
    selectFace(cr, face, chosen, bold);
    return chosen;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is clamped to half the smaller side, so w 20, h 10, r 8 draws with r 5 and the
    // short sides become full semicircles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setHex(cairo_t* cr, uint32_t rgb, double alpha) {
    // Each byte becomes a channel in 0..1: 0x336699 gives 0.2, 0.4, 0.6.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                          (rgb & 0xff) / 255.0, alpha);
}

uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // The top 53 bits fill a double's significand exactly, and dividing by 2 to the 53rd keeps the
    // result below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

double latticeValue(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // The low 24 bits over their maximum give each lattice point a value in 0..1, both ends
    // included.
    return (h & 0xffffff) / 16777215.0;
}

double smooth(double t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

double valueNoise(double x, double y, uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    // The weights come from the fractional part: x 2.25 gives cell 2 and tx = smooth(0.25) =
    // 0.15625.
    double tx = smooth(x - fx), ty = smooth(y - fy);
    double a = latticeValue(ix, iy, seed), b = latticeValue(ix + 1, iy, seed);
    double c = latticeValue(ix, iy + 1, seed), d = latticeValue(ix + 1, iy + 1, seed);
    // A bilinear blend: a-b and c-d are interpolated along x, then the two results along y, so the
    // value stays within the corners' 0..1.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fractalNoise(double x, double y, int octaves, uint32_t seed) {
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave hashes with its own seed so the layers do not repeat each other; dividing by
        // the summed weights, 1.75 for three octaves, keeps the result in 0..1.
        sum += weight * valueNoise(x, y, seed + i * 101);
        total += weight;
        x *= 2;
        y *= 2;
        weight *= 0.5;
    }
    return sum / total;
}

Surface makeWood(int width, int height, WoodTone tone, uint32_t seed, double spacing) {
    Surface s = newSurface(width, height);
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    auto channel = [](uint32_t rgb, int shift) { return ((rgb >> shift) & 0xff) / 255.0; };
    for (int py = 0; py < height * scale; ++py) {
        auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
        const double y = pixelCentre(py);
        for (int px = 0; px < width * scale; ++px) {
            const double x = pixelCentre(px);
            // Distort the across-grain coordinate so the lines wander, then draw thin dark lines.
            double u = x + 16 * fractalNoise(x * 0.004, y * 0.006, 3, seed);
            double t = u / spacing + 0.8 * fractalNoise(x * 0.03, y * 0.004, 2, seed + 7);
            // Raising the cosine to the 7th power keeps only narrow peaks at whole t: t 0.25 gives
            // 0.5^7, about 0.008.
            double line = std::pow(0.5 + 0.5 * std::cos(2 * M_PI * t), 7);
            double broad = fractalNoise(x * 0.012, y * 0.002, 3, seed + 3);
            double fibre = valueNoise(x * 0.9, y * 0.04, seed + 11);
            // k blends from the light tone toward the dark; every pixel is fully opaque, so
            // unpremultiplied channels can be written directly.
            double k = 0.55 * line * (0.5 + broad) + 0.32 * broad + 0.12 * fibre;
            k = std::clamp(k, 0.0, 1.0);
            uint32_t pixel = 0xff000000u;
            for (int shift : {16, 8, 0}) {
                double c = channel(tone.light, shift) * (1 - k) + channel(tone.dark, shift) * k;
                pixel |= static_cast<uint32_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255)) << shift;
            }
            row[px] = pixel;
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

bool writePng(const Surface& surface, const std::string& path) {
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    int w = cairo_image_surface_get_width(surface.get());
    int h = cairo_image_surface_get_height(surface.get());
    // Premultiplied ARGB in native order: a pixel is pure green exactly when red and blue are 0
    // and green equals alpha. Lift blue by one step so the colour key never hits art.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Setting the low bit raises blue from 0 to 1, still within the non-zero alpha. The
            // caller's surface itself changes, so the nudge stays after saving.
            if (a != 0 && r == 0 && b == 0 && g == a) row[x] = p | 1u;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace artgen

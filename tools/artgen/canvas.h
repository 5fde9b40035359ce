// Drawing helpers shared by every picture of the asset generator: owned cairo surfaces, text
// set in fontconfig faces, rounded shapes, seeded noise and the PNG writer. Everything here is
// deterministic: no clock, no unseeded randomness, no hinting that depends on the screen.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace artgen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Faces looked up through fontconfig. Gothic for interface words, Mincho for the kanji of the
// shogi tiles, DejaVu Sans for the chess glyphs and the latin wordmark.
inline constexpr const char* kGothic = "IPAGothic";
inline constexpr const char* kMincho = "IPAMincho";
inline constexpr const char* kLatin = "DejaVu Sans";
inline constexpr const char* kLatinSerif = "DejaVu Serif";

// Pictures are drawn at a scale: 1 for the game's own size, 2 for the pictures of large screens
// (name@2x.png). Sizes and coordinates everywhere stay those of the scale of 1.
void setPictureScale(int scale);
int pictureScale();
// The coordinate (at the scale of 1) of the centre of pixel `pixel` of a surface at the current
// scale, for pictures computed pixel by pixel; the pixel itself at the scale of 1.
double pixelCentre(int pixel);

// A fully transparent ARGB surface of the given size, with pictureScale() pixels to a unit.
Surface newSurface(int width, int height);
// A context on the surface with the generator's text options (no hinting, grey antialiasing).
Context newContext(const Surface& surface);

// Size in units (at the scale of 1), whatever the surface's scale.
int surfaceWidth(const Surface& surface);
int surfaceHeight(const Surface& surface);

// Selects the face (regular or bold) and size for the following text operations.
void selectFace(cairo_t* cr, const char* face, double size, bool bold = false);
// Ink extents of `text` in the currently selected face.
cairo_text_extents_t inkExtents(cairo_t* cr, const std::string& text);
// Appends the outline of `text` to the path with the centre of its ink box at (cx, cy).
void textPathCentred(cairo_t* cr, const std::string& text, double cx, double cy);
// Selects the largest size up to `size` at which the ink of `text` fits maxWidth x maxHeight,
// and returns it.
double selectFittedFace(cairo_t* cr, const std::string& text, const char* face, double size,
                        double maxWidth, double maxHeight, bool bold = false);
// Picks the largest size up to `size` at which `text` fits maxWidth x maxHeight of ink, selects
// it, and appends the centred outline. Returns the chosen size.
double textPathFitted(cairo_t* cr, const std::string& text, const char* face, double size,
                      double maxWidth, double maxHeight, double cx, double cy, bool bold = false);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Colour from 0xRRGGBB with an alpha of 0..1.
void setHex(cairo_t* cr, uint32_t rgb, double alpha = 1.0);

// A small seeded generator (SplitMix64); the same seed gives the same sequence everywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state_;
};

// Smooth value noise in [0, 1] on an integer lattice hashed with `seed`.
double valueNoise(double x, double y, uint32_t seed);
// Sum of `octaves` layers of value noise, each at twice the frequency and half the weight.
double fractalNoise(double x, double y, int octaves, uint32_t seed);

// Colours of a wood texture: the pale wood between the grain lines and the dark of the lines.
struct WoodTone {
    uint32_t light;
    uint32_t dark;
};
// An opaque surface of straight, gently wavy wood grain running down the picture.
Surface makeWood(int width, int height, WoodTone tone, uint32_t seed, double spacing = 9.0);

// Writes the surface as PNG. No pixel comes out as pure green (0, 255, 0), which the game
// treats as a transparent colour key. Returns false when the file cannot be written.
bool writePng(const Surface& surface, const std::string& path);

}  // namespace artgen

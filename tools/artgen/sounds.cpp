#include "tools/artgen/sounds.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "tools/artgen/canvas.h"

namespace artgen {

namespace {

using Wave = std::vector<double>;

Wave silence(double seconds) {
    return Wave(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0);
}

double timeOf(size_t i) {
    return static_cast<double>(i) / kSampleRate;
}

// Adds a decaying sine partial.
void partial(Wave& w, double freq, double amp, double decay, double start = 0) {
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = timeOf(i) - start;
        if (t < 0) continue;
        phase += 2 * M_PI * freq / kSampleRate;
        w[i] += amp * std::exp(-t / decay) * std::sin(phase);
    }
}

// Adds a burst of noise, smoothed by a one-pole low-pass (cutoff 0..1: fraction kept).
void noiseBurst(Wave& w, Rng& rng, double amp, double decay, double smoothing, bool highPass) {
    double low = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double n = rng.range(-1, 1);
        low += smoothing * (n - low);
        double v = highPass ? n - low : low;
        w[i] += amp * std::exp(-timeOf(i) / decay) * v;
    }
}

// Short fades at both ends (no clicks), then scaling to the given peak.
std::vector<int16_t> finish(Wave w, double peak) {
    size_t fadeIn = kSampleRate / 2000, fadeOut = kSampleRate / 100;
    for (size_t i = 0; i < std::min(fadeIn, w.size()); ++i) w[i] *= static_cast<double>(i) / fadeIn;
    for (size_t i = 0; i < std::min(fadeOut, w.size()); ++i)
        w[w.size() - 1 - i] *= static_cast<double>(i) / fadeOut;
    double top = 1e-9;
    for (double v : w) top = std::max(top, std::abs(v));
    std::vector<int16_t> out(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        out[i] =
            static_cast<int16_t>(std::lround(std::clamp(w[i] / top * peak, -1.0, 1.0) * 32767));
    return out;
}

std::vector<int16_t> mouseOver() {
    Wave w = silence(0.06);
    Rng rng(101);
    partial(w, 2400, 1.0, 0.006);
    partial(w, 3700, 0.35, 0.004);
    noiseBurst(w, rng, 0.25, 0.002, 0.5, true);
    return finish(w, 0.3);
}

std::vector<int16_t> decide() {
    // A hard wooden knock: a few inharmonic body modes, a click of filtered noise at the strike.
    Wave w = silence(0.24);
    Rng rng(202);
    const double modes[][3] = {{210, 1.0, 0.045},   {480, 0.7, 0.03},    {870, 0.5, 0.02},
                               {1450, 0.35, 0.012}, {2300, 0.22, 0.007}, {3600, 0.12, 0.004}};
    for (const auto& m : modes) partial(w, m[0], m[1], m[2]);
    noiseBurst(w, rng, 0.9, 0.004, 0.35, false);
    noiseBurst(w, rng, 0.25, 0.0015, 0.6, true);
    return finish(w, 0.85);
}

std::vector<int16_t> change() {
    // A rising sweep into a bell-like chord, with a high glitter that fades out.
    Wave w = silence(0.42);
    Rng rng(303);
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = timeOf(i);
        double f = 700 + 1100 * std::min(1.0, t / 0.07);
        phase += 2 * M_PI * f / kSampleRate;
        w[i] += 0.5 * std::exp(-t / 0.05) * std::sin(phase);
    }
    partial(w, 1760, 0.6, 0.12, 0.05);
    partial(w, 2637, 0.45, 0.09, 0.06);
    partial(w, 3520, 0.3, 0.07, 0.07);
    partial(w, 5274, 0.15, 0.05, 0.08);
    Wave glitter = silence(0.42);
    noiseBurst(glitter, rng, 1.0, 0.08, 0.9, true);
    for (size_t i = 0; i < w.size(); ++i) {
        // Tremble the glitter so it sparkles rather than hisses.
        double t = timeOf(i);
        w[i] += 0.12 * glitter[i] * (0.5 + 0.5 * std::sin(2 * M_PI * 38 * t));
    }
    return finish(w, 0.7);
}

// A clear bell tone for the clock's last seconds: a sine at `freq` with two soft overtones, struck
// and left to ring for `seconds`.
std::vector<int16_t> chime(double freq, double seconds, double ring) {
    Wave w = silence(seconds);
    partial(w, freq, 1.0, ring);
    partial(w, freq * 2, 0.3, ring / 2);
    partial(w, freq * 3, 0.12, ring / 3);
    return finish(w, 0.6);
}

void putU32(std::ofstream& f, uint32_t v) {
    char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                 static_cast<char>(v >> 24)};
    f.write(b, 4);
}

void putU16(std::ofstream& f, uint16_t v) {
    char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    f.write(b, 2);
}

}  // namespace

std::vector<Sound> makeSounds() {
    // The clock counts 5..2 with the short chime and the last second with a higher, longer one.
    return {{"mouseover.wav", mouseOver()},
            {"decide.wav", decide()},
            {"change.wav", change()},
            {"chime.wav", chime(1046.5, 0.16, 0.06)},
            {"chime_last.wav", chime(1568.0, 0.45, 0.16)}};
}

bool writeWav(const Sound& sound, const std::string& path) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    f.write("RIFF", 4);
    putU32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    putU32(f, 16);
    putU16(f, 1);  // PCM
    putU16(f, 1);  // mono
    putU32(f, kSampleRate);
    putU32(f, kSampleRate * 2);
    putU16(f, 2);
    putU16(f, 16);
    f.write("data", 4);
    putU32(f, dataBytes);
    for (int16_t s : sound.samples) putU16(f, static_cast<uint16_t>(s));
    return static_cast<bool>(f.flush());
}

}  // namespace artgen

// The interface sounds and the clock's chimes, synthesised: 16-bit mono PCM WAV at 44100 Hz, each
// well under half a second. Noise comes from a fixed seed, so every run writes the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Sound {
    std::string name;  // file name under data/sound
    std::vector<int16_t> samples;
};

inline constexpr int kSampleRate = 44100;

// mouseover.wav (a soft tick), decide.wav (a piece set down on wood), change.wav (a bright
// shimmer for a capture or a turned disc), chime.wav (a short bell for each of a clock's last
// seconds) and chime_last.wav (a higher, longer one for the very last).
std::vector<Sound> makeSounds();

// Writes a canonical 44-byte-header PCM WAV. Returns false when the file cannot be written.
bool writeWav(const Sound& sound, const std::string& path);

}  // namespace artgen

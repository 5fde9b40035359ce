#pragma once
// Settings: the program's three settings, as option.dat holds them. One object, made and read from
// the file at start-up, lives as long as the program; scenes that show or use a setting get it
// read-only, and the options scene alone changes it.

#include <cstdint>

struct Settings {
    int volume = 128;          // of the interface sounds, 0..255 once read
    int background = 1;        // 2, 3 select background2/3; any other value background.png
    std::uint8_t effects = 1;  // nonzero: visual effects in a match
};

// "data/image/background.png", "...2.png" or "...3.png" for the background setting.
const char* backgroundImagePath(const Settings& settings);

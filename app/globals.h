#pragma once
// Program-wide sounds and settings, created at start-up and kept until exit.

#include <cstdint>

extern int soundMouseOver;  // "data/sound/mouseover.wav": the cursor rests on a button
extern int soundChange;     // "data/sound/change.wav": a capture or turning flash
extern int soundDecide;     // "data/sound/decide.wav": a button click, a move

extern int optionVolume;          // 0..255
extern int optionBackground;      // 2, 3 select background2/3; anything else background.png
extern std::uint8_t optionEffects;  // nonzero: effects on

// "data/image/background.png", "...2.png" or "...3.png" for optionBackground.
const char* backgroundImagePath();

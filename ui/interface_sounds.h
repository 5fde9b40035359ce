#pragma once
// InterfaceSounds: the sounds of the interface and the clock's chimes, loaded once at start-up and
// handed to the scenes, which hand them to their buttons (through their MouseState) and dialogs. A
// handle of -1 plays nothing.

#include "platform/platform.h"

struct InterfaceSounds {
    platform::Sound mouseOver = -1;  // "data/sound/mouseover.wav": the cursor rests on a button
    platform::Sound change = -1;     // "data/sound/change.wav": a capture or turning flash
    platform::Sound decide = -1;     // "data/sound/decide.wav": a button click, a move
    platform::Sound chime = -1;      // "data/sound/chime.wav": one of a clock's last seconds
    platform::Sound chimeLast = -1;  // "data/sound/chime_last.wav": a clock's very last second

    // Sets the volume (0..255) of them all.
    void setVolume(int volume) const;
};

// A set that plays nothing, for whatever was given no sounds (a file chooser in a test, a peer
// link with its default notice).
const InterfaceSounds& silentSounds();

// Loads the interface sounds with three play buffers each, the chimes with two.
InterfaceSounds loadInterfaceSounds();

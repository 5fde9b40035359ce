#pragma once
// InterfaceSounds: the three sounds of the interface, loaded once at start-up and handed to the
// scenes, which hand them to their buttons (through their MouseState) and dialogs. A handle of -1
// plays nothing.

#include "platform/platform.h"

struct InterfaceSounds {
    platform::Sound mouseOver = -1;  // "data/sound/mouseover.wav": the cursor rests on a button
    platform::Sound change = -1;     // "data/sound/change.wav": a capture or turning flash
    platform::Sound decide = -1;     // "data/sound/decide.wav": a button click, a move

    // Sets the volume (0..255) of all three.
    void setVolume(int volume) const;
};

// A set that plays nothing, for whatever was given no sounds (a file chooser in a test, a peer
// link with its default notice).
const InterfaceSounds& silentSounds();

// Loads the three sounds with three play buffers each.
InterfaceSounds loadInterfaceSounds();

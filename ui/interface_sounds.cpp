// Loading the interface sounds and setting their volume.

#include "ui/interface_sounds.h"

void InterfaceSounds::setVolume(int volume) const {
    // Applies the same volume to all five handles, one platform call each.
    for (platform::Sound sound : {mouseOver, change, decide, chime, chimeLast})
        platform::setSoundVolume(sound, volume);
}

const InterfaceSounds& silentSounds() {
    // A single function-local instance with every handle at -1. It lives until the program ends,
    // so references to it stay valid.
    static const InterfaceSounds silent;
    return silent;
}

// Interface sounds get three play buffers so overlapping plays can sound together; chimes get two.
InterfaceSounds loadInterfaceSounds() {
    InterfaceSounds sounds;
    sounds.mouseOver = platform::loadSound("data/sound/mouseover.wav", 3);
    sounds.change = platform::loadSound("data/sound/change.wav", 3);
    sounds.decide = platform::loadSound("data/sound/decide.wav", 3);
    sounds.chime = platform::loadSound("data/sound/chime.wav", 2);
    sounds.chimeLast = platform::loadSound("data/sound/chime_last.wav", 2);
    return sounds;
}

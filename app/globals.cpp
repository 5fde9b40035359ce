// Program-wide sounds and settings. The settings hold their defaults until option.dat is read.

#include "app/globals.h"

int soundMouseOver = -1;
int soundChange = -1;
int soundDecide = -1;

int optionVolume = 128;
int optionBackground = 1;
std::uint8_t optionEffects = 1;

const char* backgroundImagePath() {
    switch (optionBackground) {
    case 2:
        return "data/image/background2.png";
    case 3:
        return "data/image/background3.png";
    default:
        return "data/image/background.png";
    }
}

// The background picture a setting names.

#include "ui/settings.h"

const char* backgroundImagePath(const Settings& settings) {
    // Only 2 and 3 choose another picture. Every other value, including 0 and negatives, falls to
    // the default.
    switch (settings.background) {
    case 2: return "data/image/background2.png";
    case 3: return "data/image/background3.png";
    default: return "data/image/background.png";
    }
}

platform::Language startLanguage(const Settings& settings) {
    // An unset language defers to the environment.
    return settings.language ? *settings.language : platform::languageFromEnvironment();
}

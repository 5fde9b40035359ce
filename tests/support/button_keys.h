#pragma once
// Checks on the keys of one screen's buttons: each has a key the player can read, and no key
// presses two buttons. Header-only; any test program may include it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "ui/button.h"

namespace buttonkeys {

// A button as the check names it in a failure.
struct Named {
    const char* name;
    const Button* button;
};

// A box button without a description shows its key at its right end, after the caption: both
// must fit in the box with a gap between them. (Text is measured in the current language.)
inline void expectKeyFits(const std::string& screen, const char* name, const Button& button) {
    if (button.picture || button.showDescription || button.keyName.empty()) return;
    const int needed = 4 + platform::textWidth(button.caption) + 8 +
                       platform::textWidth("(" + button.keyName + ")") + 4;
    EXPECT_LE(needed, button.width) << screen << ": \"" << button.caption << "\" and its key ("
                                    << button.keyName << ") overrun " << name << "'s box";
}

// Every button shows a key name, which fits where it is shown; the key bits of two buttons never
// overlap; and a name shown for a key the screen reads itself (a key of 0, such as one key
// switching a pair) is not also the name of another button's key. Two buttons may share a name only
// when neither clicks by it (the two halves of such a pair).
inline void expectOwnKeys(const std::string& screen, const std::vector<Named>& buttons) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Button& a = *buttons[i].button;
        EXPECT_FALSE(a.keyName.empty()) << screen << ": " << buttons[i].name << " has no key";
        expectKeyFits(screen, buttons[i].name, a);
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const Button& b = *buttons[j].button;
            EXPECT_EQ(a.key & b.key, 0u) << screen << ": " << buttons[i].name << " and "
                                         << buttons[j].name << " share a key";
            if (a.key != 0 || b.key != 0) {
                EXPECT_NE(a.keyName, b.keyName) << screen << ": " << buttons[i].name << " and "
                                                << buttons[j].name << " show the same key";
            }
        }
    }
}

}  // namespace buttonkeys

#pragma once
// Cutting texts to a width in pixels of the default font, for captions and path lines that may
// be longer than the box that shows them. Cuts fall between UTF-8 characters, never inside one.

#include <string>

// The text itself when it fits in maxWidth, else its longest head that fits with "…" after it.
std::string fitTextRight(const std::string& text, int maxWidth);
// The text itself when it fits, else "…" followed by its longest tail that fits (for paths,
// whose end matters most).
std::string fitTextLeft(const std::string& text, int maxWidth);

/*
 * Keeps one file-wide catalog pointer that useCatalog sets; say looks texts up in it and falls
 * back to the text as given, and faceFor and boldFor choose the Latin face and bold only for
 * all-ASCII text.
 */
#include "tools/artgen/words.h"

#include <algorithm>

#include "tools/artgen/canvas.h"

namespace artgen {

namespace {

// Null until useCatalog sets it; every later say call reads whatever was set last.
const platform::MessageCatalog* current = nullptr;

bool latin(const std::string& text) {
    // Any byte of 0x80 or above, as in each multibyte UTF-8 character, fails the test; an empty
    // string passes.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void useCatalog(const platform::MessageCatalog* catalog) {
    current = catalog;
}

std::string say(const char* japanese) {
    if (current)
        if (const std::string* text = current->find(japanese)) return *text;
    return japanese;
}

const char* faceFor(const std::string& text) {
    return latin(text) ? kLatin : kGothic;
}

bool boldFor(const std::string& text) {
    return latin(text);
}

}  // namespace artgen

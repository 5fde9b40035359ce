// The words drawn into pictures, in the language being drawn. The generator draws every picture
// that carries words once per language: in Japanese as written in the source, in English from
// the game's own English catalog, so a translator changes both the texts and the pictures in
// one place. Words set in Latin letters use the Latin face, Japanese ones the gothic face.
#pragma once

#include <string>

#include "platform/message_catalog.h"

namespace artgen {

// Draws the following words from `catalog` (English), or as written when it is null.
void useCatalog(const platform::MessageCatalog* catalog);
// `japanese` in the language being drawn: itself when no catalog is in use or it has no entry.
std::string say(const char* japanese);
// The face for `text`: DejaVu Sans when every letter is Latin, IPAGothic otherwise.
const char* faceFor(const std::string& text);
// Whether `text` is set bold: Latin words are, to match the weight of the stroked gothic.
bool boldFor(const std::string& text);

}  // namespace artgen

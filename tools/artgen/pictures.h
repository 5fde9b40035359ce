// Every picture the game loads, each drawn by one function of the generator. The game finds
// them by file name under data/image; sizes and cell layouts are what its scenes cut and place.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/canvas.h"

namespace artgen {

// How the game draws a picture, which decides how the contact sheet shows it.
enum class Use {
    AsIs,        // drawn with its own colours (board, pieces, backgrounds, labels, logo)
    Silhouette,  // a picture button, drawn through a colour multiplier: black at rest, red hovered
    Additive,    // an effect, added onto the screen (dark parts vanish)
};

struct Picture {
    std::string name;  // file name under data/image
    Surface surface;
    Use use = Use::AsIs;
    bool words = false;  // carries words: drawn again in English into image/en/
};

// Pieces: koma.png, the 8 x 6 sheet of 64 x 64 cells.
void addPieceSheet(std::vector<Picture>& out);
// Board and hand panels: board_back, board_fore, havepieces_back/fore/change.
void addBoard(std::vector<Picture>& out);
// The three backgrounds, the logo and the option labels (the language's too).
void addScenery(std::vector<Picture>& out);
// Every picture button, including the three-cell main menu sheet.
void addButtons(std::vector<Picture>& out);
// dialog.png and the two effect images.
void addDialogAndEffects(std::vector<Picture>& out);

// Shared piece drawers (also used by the logo). Each draws into a 64 x 64 cell at the origin
// of the current transformation.
void drawReversiDisc(cairo_t* cr, bool dark);
void drawGoStone(cairo_t* cr, bool dark);
// subKind 2 pawn .. 7 king.
void drawChessPiece(cairo_t* cr, int subKind, bool dark);
// kanji on a tile pointing up, the same for either owner; `red` for promoted kinds; `scale`
// shrinks smaller kinds.
void drawShogiTile(cairo_t* cr, const std::string& kanji, bool red, double scale);

// The contact sheet: every picture on one labelled PNG, plus a composed match screen.
Surface makeContactSheet(const std::vector<Picture>& pictures);
// A match screen put together from the pictures as the game layers them.
Surface makeMatchPreview(const std::vector<Picture>& pictures);
// The title screen with the logo and the main menu buttons.
Surface makeMenuPreview(const std::vector<Picture>& pictures);

}  // namespace artgen

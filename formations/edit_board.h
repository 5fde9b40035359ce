#pragma once
// EditBoard: the formation editor's board. The 81 cells with their pieces, the two palette
// panels whose counts become the players' hands, the cell under the cursor and the palette piece
// held for placing. Geometry as on the match board (cell (x, y) at (112 + 64x, 12 + 64y)),
// always unflipped.

#include <filesystem>
#include <string>
#include <vector>

#include "formations/read_limit.h"
#include "formations/core/hand_panel.h"
#include "platform/image_set.h"
#include "rules/piece_byte.h"
#include "platform/platform.h"
#include "ui/mouse_state.h"
#include "ui/settings.h"

class EditBoard {
public:
    // Takes the scene's mouse record; loads the board, background (by `settings`) and piece
    // images; empty cells, nothing held, both palettes at count 0.
    EditBoard(MouseState& mouse, const Settings& settings);

    // The cell under the cursor into cursorX/cursorY, -1 when off the board.
    void locateCursor();
    // One frame of board and palette input: place, remove, pick up, put down, +/-. A press on
    // one of the scene's tool buttons (`onTool`) does not put the held piece down.
    void input(bool onTool = false);
    void draw() const;
    // The sprite cell of a piece in this view.
    int spriteIndexOf(PieceByte piece) const;

    // Destroys every piece on the board; counts and the held piece stay.
    void clearPieces();
    // All 32 counts to 0.
    void clearCounts();
    // Applies one record of a .board file: Place puts a new piece (an unknown kind leaves the
    // cell empty), SetHandCount sets a count; anything else is skipped.
    void apply(ActionCode code);
    // Replaces the board and all 32 counts with the file's: pieces and counts the file does not
    // name are empty and 0. A file that cannot be opened, is too long to be a formation (see
    // readFormation) or holds no record that sets a piece or a count (NoFormation) changes
    // nothing. What it shows is then the kept formation (see modified()).
    FormationRead open(const std::filesystem::path& path);
    // Writes the formation whole or not at all; false (with a reason) when it failed. Once
    // written, what it shows is the kept formation.
    bool save(const std::filesystem::path& path, std::string* error = nullptr);
    // Empties the board and every count; the empty board is then the kept formation.
    void clear();
    // True when the pieces or counts differ from the formation last opened, saved or cleared
    // (the empty board at first): work that would be lost.
    bool modified() const;

    platform::ImageSet images;  // the board's pictures, freed with it
    std::vector<platform::Image> pieceSprites;
    BoardCells cells{};
    HandPanel handFirst{16, 1, true};
    HandPanel handSecond{704, 0, true};
    platform::Image boardFore = -1, boardBack = -1, background = -1;
    MouseState& mouse;
    bool flipped = false;
    int cursorX = -1, cursorY = -1;
    PieceByte held = 0;  // the palette piece held for placing (kind and side), or 0

private:
    std::vector<std::uint8_t> fileBytes() const;
    std::vector<std::uint8_t> kept;  // the formation last opened, saved or cleared, as a file
};

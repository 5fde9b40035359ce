#pragma once
// BoardPreview: the small picture of a formation in the board selection. It shows the pieces of
// a .board file, unflipped, on a 9x9 grid at (416, 16) of 368x368 pixels; hand counts are not
// shown.

#include <array>
#include <filesystem>
#include <vector>

#include "formations/read_limit.h"
#include "platform/image_set.h"
#include "platform/platform.h"

class BoardPreview {
public:
    BoardPreview();  // all cells empty, the piece sheet loaded

    // Every cell empty again.
    void clear();
    // Clears, then shows the Place records of the file; other records, unknown kinds and cells
    // outside the board are skipped. A file that cannot be opened leaves the preview empty; it
    // and a file too long to be a formation write "error!" to the debug text.
    FormationRead read(const std::filesystem::path& path);
    // Applies one record as read() does.
    void apply(ActionCode code);
    void draw() const;

    // The screen position of grid line i (0..9), both across and down from the origin: the
    // cells are 368/9 pixels, each edge truncated to a whole pixel.
    int edgeX(int i) const { return originX + i * 368 / 9; }
    int edgeY(int i) const { return originY + i * 368 / 9; }

    std::array<int, 81> cells;  // sprite index per cell (x*9 + y), -1 empty
    int originX = 416, originY = 16;
    platform::ImageSet images;             // the preview's own pictures, freed with it
    std::vector<platform::Image> sprites;  // koma.png, 48 cells of 64x64
};

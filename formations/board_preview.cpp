/*
 * Holds one sprite index per board cell. read() empties the grid and lets readFormation hand each
 * record to apply(), which marks Place records landing on the board, and draw() paints the marked
 * cells under a white outline grid.
 */
#include "formations/board_preview.h"

#include "rules/piece_kind.h"

BoardPreview::BoardPreview() {
    clear();
    sprites = images.loadCells("data/image/koma.png", 8, 6, 64, 64);
}

void BoardPreview::clear() {
    cells.fill(-1);
}

void BoardPreview::apply(ActionCode code) {
    // Any other record type, or a target off the board, leaves the cells untouched.
    if (code.type() != Place || !code.to().onBoard()) return;
    cells[code.to().square()] = spriteIndexFor(code.kind(), code.side(), false);
}

FormationRead BoardPreview::read(const std::filesystem::path& path) {
    clear();
    return readFormation(path, [this](ActionCode code) { apply(code); });
}

void BoardPreview::draw() const {
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const int x1 = edgeX(x), y1 = edgeY(y), x2 = edgeX(x + 1), y2 = edgeY(y + 1);
            const int sprite = cells[x * 9 + y];
            if (sprite >= 0 && sprite < static_cast<int>(sprites.size())) {
                platform::drawImageStretched(x1, y1, x2, y2, sprites[sprite], true);
            }
            platform::drawBox(x1, y1, x2, y2, {255, 255, 255}, false);
        }
    }
}

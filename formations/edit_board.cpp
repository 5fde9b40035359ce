/*
 * Keeps the editor's board and both hand panels, turns mouse presses into placements and palette
 * picks, and draws the board in layers. It also loads and saves the formation as board file
 * records. kept holds the file bytes of the last opened, saved or cleared formation, and
 * modified() compares the current bytes with it. For that reason open, save and clear each reset
 * kept as their last step.
 */
#include "formations/edit_board.h"

#include <algorithm>

#include "ui/shadowed_sprite.h"

#include "formations/hand_panel_draw.h"

EditBoard::EditBoard(MouseState& mouseState, const Settings& settings)
    : mouse(mouseState), kept(fileBytes()) {
    boardFore = images.load("data/image/board_fore.png");
    boardBack = images.load("data/image/board_back.png");
    background = images.load(backgroundImagePath(settings));
    pieceSprites = images.loadCells("data/image/koma.png", 8, 6, 64, 64);
    loadHandPanelImages(handFirst, images);
    loadHandPanelImages(handSecond, images);
}

void EditBoard::locateCursor() {
    int mx = mouse.x - 112;
    int my = mouse.y - 12;
    // Integer division truncates toward zero, so -1..-63 would land in cell 0; pushing negatives
    // to -1000 makes them -15 and then -1. E.g. mouse.x 314 gives mx 202 and cursorX 3.
    if (mx < 0) mx = -1000;
    if (my < 0) my = -1000;
    cursorX = mx / 64;
    cursorY = my / 64;
    if (cursorX < 0 || cursorX > 8) cursorX = -1;
    if (cursorY < 0 || cursorY > 8) cursorY = -1;
}

void EditBoard::input(bool onTool) {
    locateCursor();
    const bool onBoard = cursorX >= 0 && cursorY >= 0;
    const bool leftPress = mouse.leftFrames == 1;
    if (onBoard && leftPress) {
        // Cells are column-major, x * 9 + y; a press with nothing held (0) empties the cell. This
        // places the piece held before this frame's palette handling.
        cells[cursorX * 9 + cursorY] = held;
    }
    const int first = handFirst.panelInput(mouse);
    const int second = handSecond.panelInput(mouse);
    // A palette press (a non-negative panelInput result) takes a piece of that panel's side, the
    // first panel winning; a press elsewhere drops it unless over the board or a tool button.
    if (leftPress) {
        if (first >= 0) {
            held = piece_byte::make(HandPanel::kindOf(first), handFirst.side);
        } else if (second >= 0) {
            held = piece_byte::make(HandPanel::kindOf(second), handSecond.side);
        } else if (!onBoard && !onTool) {
            held = 0;
        }
    }
    if (mouse.rightFrames == 1) held = 0;
}

void EditBoard::draw() const {
    platform::drawImage(0, 0, background, false);
    platform::drawImage(0, 0, boardBack, true);
    drawPanel(handFirst, pieceSprites, flipped);
    drawPanel(handSecond, pieceSprites, flipped);
    if (cursorX >= 0 && cursorY >= 0) {
        platform::setBlend(platform::Blend::None);
        platform::drawBox(112 + 64 * cursorX, 12 + 64 * cursorY, 176 + 64 * cursorX,
                          76 + 64 * cursorY, {255, 255, 255}, true);
    }
    // Out-of-range sprite indices give -1 instead of reading past pieceSprites.
    auto sprite = [this](int index) {
        return index >= 0 && index < static_cast<int>(pieceSprites.size()) ? pieceSprites[index]
                                                                           : -1;
    };
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const PieceByte piece = cells[x * 9 + y];
            if (!piece) continue;
            drawShadowedSprite(112 + 64 * x, 12 + 64 * y, sprite(spriteIndexOf(piece)));
        }
    }
    platform::drawImage(0, 0, boardFore, true);
    // The held piece is centred on the pointer, half of a 64-pixel cell each way.
    if (held) platform::drawImage(mouse.x - 32, mouse.y - 32, sprite(spriteIndexOf(held)), true);
}

int EditBoard::spriteIndexOf(PieceByte piece) const {
    return spriteIndexFor(piece_byte::kindCode(piece), piece_byte::side(piece), flipped);
}

void EditBoard::clearPieces() {
    cells.fill(0);
}

void EditBoard::clearCounts() {
    for (int entry = 0; entry < handEntryCount; ++entry) {
        handFirst.setCount(entry, 0);
        handSecond.setCount(entry, 0);
    }
}

void EditBoard::apply(ActionCode code) {
    if (code.type() == Place) {
        // A Place record off the board is ignored rather than indexing cells.
        if (!code.to().onBoard()) return;
        cells[code.to().square()] =
            isKnownKind(code.kind()) ? piece_byte::make(code.kind(), code.side()) : 0;
    } else if (code.type() == SetHandCount) {
        // Any side other than FirstSide sets the second panel.
        HandPanel& panel = code.side() == FirstSide ? handFirst : handSecond;
        panel.setCount(code.kind(), code.handCount());
    }
}

FormationRead EditBoard::open(const std::filesystem::path& path) {
    // Read first, change after: a file that is no formation must not cost the player the one
    // on the board.
    std::vector<ActionCode> codes;
    const FormationRead result =
        readFormation(path, [&codes](ActionCode code) { codes.push_back(code); });
    if (result != FormationRead::Read) return result;
    // A read can succeed yet hold only records apply() skips; such a file is refused before
    // anything is cleared.
    if (std::none_of(codes.begin(), codes.end(), isFormationRecord))
        return FormationRead::NoFormation;
    // A formation file sets every count it names; the rest must not live on from the formation
    // shown before, or the next save would write them as this file's.
    clearPieces();
    clearCounts();
    for (ActionCode code : codes) apply(code);
    kept = fileBytes();
    return result;
}

bool EditBoard::save(const std::filesystem::path& path, std::string* error) {
    platform::WriteFailure failure;
    if (!writeBoardFile(path, handFirst.counts, handSecond.counts, cells, &failure)) {
        if (error) *error = failure.text();
        return false;
    }
    // Reached only after a successful write; on failure kept stays, so modified() still reports
    // the work.
    kept = fileBytes();
    return true;
}

void EditBoard::clear() {
    clearCounts();
    clearPieces();
    kept = fileBytes();
}

bool EditBoard::modified() const {
    // Compares serialised bytes, so undoing a change, such as placing and removing the same piece,
    // counts as unmodified.
    return fileBytes() != kept;
}

std::vector<std::uint8_t> EditBoard::fileBytes() const {
    return boardFileBytes(handFirst.counts, handSecond.counts, cells);
}

/*
 * Gives the scene's board view its reactions to the match: the hand panels show the position's own
 * hand counts, the mouse becomes a board cell, and the played and rewound reports clear the held
 * piece, hint and marks and start effects through the hooks.
 */
#include "match/core/match_board.h"

#include "rules/families.h"
#include "rules/piece_kind.h"
#include "platform/language.h"

MatchBoard::MatchBoard(const Position& position, Match* match, MouseState* mouse, MatchHooks* hooks)
    : pos(position),
      handFirst(16, 1, false),
      handSecond(704, 0, false),
      mouse(mouse),
      match(match),
      hooks(hooks ? hooks : &silentHooks()) {
    // The panels read the position's counts in place, so each change the match makes shows without
    // copying them back.
    handFirst.shownCounts = &pos.hands[FirstSide];
    handSecond.shownCounts = &pos.hands[SecondSide];
}

void MatchBoard::markTargets(CellSet cells) {
    for (Square s = 0; s < 81; ++s) targetMarks[s] = cell_set::has(cells, s) ? 1 : 0;
}

void MatchBoard::locateCursor() {
    if (!mouse) {
        cursorX = cursorY = -1;
        return;
    }
    // Negative offsets must not truncate into column or row 0.
    int mx = mouse->x - 112;
    int my = mouse->y - 12;
    // Example: mouse x 100 gives mx -12, which divides to 0 and would be column 0; at -1000 it
    // divides to -15 and falls off the board.
    if (mx < 0) mx = -1000;
    if (my < 0) my = -1000;
    int cx = mx / 64, cy = my / 64;
    // The flip mirrors both axes, so view column 0 is board column 8.
    if (flipped) {
        cx = 8 - cx;
        cy = 8 - cy;
    }
    cursorX = (cx >= 0 && cx <= 8) ? cx : -1;
    cursorY = (cy >= 0 && cy <= 8) ? cy : -1;
}

int MatchBoard::spriteIndexOf(PieceByte piece) const {
    return spriteIndexFor(piece_byte::kindCode(piece), piece_byte::side(piece), flipped != 0);
}

void MatchBoard::showHint(ActionCode code) {
    clearHint();
    hint = code;
    if (code.type() != Drop) return;
    HandPanel& panel = handOf(turn());
    // A suggested drop's entry is marked and scrolled into view in the mover's panel.
    panel.markedEntry = handEntryForKind(code.kind());
    panel.reveal(panel.markedEntry);
}

void MatchBoard::clearHint() {
    hint = -1;
    handFirst.markedEntry = handSecond.markedEntry = -1;
}

void MatchBoard::onPlayed(ActionCode, const PlayOutcome& outcome, const std::string& notice) {
    if (outcome.type != Move && outcome.type != Drop) return;
    clearHint();
    auto touches = [&](int s) { return selectedX >= 0 && s == cellIndex(selectedX, selectedY); };
    if (touches(outcome.to)) letGo();
    for (const CellList* cells : {&outcome.removed, &outcome.turned}) {
        for (int i = 0; i < cells->count; ++i) {
            const Square s = cells->cells[static_cast<std::size_t>(i)];
            if (touches(s)) letGo();
            spawnEffect(squareX(s), squareY(s), 2);
        }
    }
    lastX = squareX(static_cast<Square>(outcome.to));
    lastY = squareY(static_cast<Square>(outcome.to));
    if (!notice.empty()) hooks->showNotice(notice);
    hooks->playDecide();
    spawnEffect(lastX, lastY, 1);
}

void MatchBoard::afterRewind(ActionCode last, long count) {
    shownActions = count;
    letGo();
    clearTargetMarks();
    clearHint();
    for (auto& effect : effects) effect.reset();
    lastX = lastY = -1;
    if (last >= 0) {
        lastX = last.to().x;
        lastY = last.to().y;
    }
    // A takeback can leave a hand with fewer entries, so each panel's scroll is clamped to its
    // last start.
    for (HandPanel* panel : {&handFirst, &handSecond})
        panel->scroll = std::min(panel->scroll, panel->lastStart());
}

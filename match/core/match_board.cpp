#include "match/core/match_board.h"

#include <cassert>

MatchBoard::MatchBoard(ActionChannel* channel, MouseState* mouse, MatchHooks* hooks)
    : handFirst(16, 1, false),
      handSecond(704, 0, false),
      mouse(mouse),
      channel(channel),
      hooks(hooks ? hooks : &silentHooks())
{
}

void MatchBoard::locateCursor()
{
    if (!mouse) {
        cursorX = cursorY = -1;
        return;
    }
    // Negative offsets must not truncate into column or row 0.
    int mx = mouse->x - 112;
    int my = mouse->y - 12;
    if (mx < 0) mx = -1000;
    if (my < 0) my = -1000;
    int cx = mx / 64, cy = my / 64;
    if (flipped) {
        cx = 8 - cx;
        cy = 8 - cy;
    }
    cursorX = (cx >= 0 && cx <= 8) ? cx : -1;
    cursorY = (cy >= 0 && cy <= 8) ? cy : -1;
}

void MatchBoard::destroyAt(int x, int y)
{
    auto& cell = cells[cellIndex(x, y)];
    if (cell && selected == cell.get()) {
        selected = nullptr;
        selectedX = selectedY = -1;
    }
    cell.reset();
}

void MatchBoard::applyMove(int newKind, int fromX, int fromY, int toX, int toY)
{
    assert(onBoard(fromX, fromY) && onBoard(toX, toY) && at(fromX, fromY));
    auto& from = cells[cellIndex(fromX, fromY)];
    auto& to = cells[cellIndex(toX, toY)];
    std::unique_ptr<Piece> taken = std::move(to);
    if (newKind != 0) {
        to = createPiece(newKind, turn, this);
        destroyAt(fromX, fromY);
    } else {
        to = std::move(from);
    }
    from.reset();
    if (to) to->onMoved(toX, toY, taken.get());
    if (taken && selected == taken.get()) {
        selected = nullptr;
        selectedX = selectedY = -1;
    }
    taken.reset();
    turn = turn ? 0 : 1;
    lastX = toX;
    lastY = toY;
    if (int won = checkVictory()) {
        running = 0;
        winner = static_cast<std::uint8_t>(won);
    }
    hooks->playDecide();
    spawnEffect(toX, toY, 1);
}

void MatchBoard::applyDrop(int kind, int x, int y)
{
    assert(onBoard(x, y));
    destroyAt(x, y);
    auto& cell = cells[cellIndex(x, y)];
    cell = createPiece(kind, turn, this);
    if (cell) {
        // onDropped may remove or turn other pieces, never the dropped one itself.
        Piece* dropped = cell.get();
        dropped->onDropped(x, y);
        handOf(turn).addCount(*dropped, -1);
    }
    turn = turn ? 0 : 1;
    lastX = x;
    lastY = y;
    if (int won = checkVictory()) {
        running = 0;
        winner = static_cast<std::uint8_t>(won);
    }
    hooks->playDecide();
    spawnEffect(x, y, 1);
}

void MatchBoard::applyPlace(int kind, std::uint8_t side, int x, int y)
{
    assert(onBoard(x, y));
    if (isKing(kind)) {
        if (side) firstHasNoKing = 0;
        else secondHasNoKing = 0;
    }
    destroyAt(x, y);
    cells[cellIndex(x, y)] = createPiece(kind, side, this);
}

void MatchBoard::applySetHandCount(int entry, int count, std::uint8_t side)
{
    handOf(side).setCount(entry, count);
}

int MatchBoard::winnerByKings() const
{
    bool first = false, second = false;
    for (const auto& p : cells) {
        if (!p || !isKing(p->kind())) continue;
        (p->side ? first : second) = true;
    }
    if (!first) return 2;
    if (second) return 0;
    return 1;
}

int MatchBoard::checkVictory()
{
    // A board that started without both sides' kings is never decided.
    if (kingWarningShown) return 0;
    int won = winnerByKings();
    if (won == 2) hooks->showNotice("後攻側の勝利！");
    else if (won == 1) hooks->showNotice("先攻側の勝利！");
    return won;
}

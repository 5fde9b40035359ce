/*
 * Shows five stacked buttons for a chess pawn's promotion, each with a key, and reports the choice
 * by the button's place in buttons(). The buttons sit 32 pixels apart down the box, and the
 * question is drawn above them.
 */
#include "match/dialog_promotion.h"

#include "platform/platform.h"
#include "platform/language.h"

Dialog_Promotion::Dialog_Promotion(const InterfaceSounds& sounds)
    : Dialog(sounds, 240, 140, 320, 256),
      knightButton(makeBoxButton(mouse.get(), 272, 204, 256, 24, tr("ナイト"))),
      bishopButton(makeBoxButton(mouse.get(), 272, 236, 256, 24, tr("ビショップ"))),
      rookButton(makeBoxButton(mouse.get(), 272, 268, 256, 24, tr("ルーク"))),
      queenButton(makeBoxButton(mouse.get(), 272, 300, 256, 24, tr("クイーン"))),
      keepButton(makeBoxButton(mouse.get(), 272, 332, 256, 24, tr("変えない"))) {
    setKey(knightButton, platform::letterKey('n'), "N");
    setKey(bishopButton, platform::letterKey('b'), "B");
    setKey(rookButton, platform::letterKey('r'), "R");
    // Enter also picks the queen, and Escape keeps the pawn.
    setKey(queenButton, platform::letterKey('q') | platform::KeyEnter, "Q");
    setKey(keepButton, platform::KeyEscape, "Esc");
}

// Every button is updated first (hover counters and sounds), then the first clicked one wins.
int Dialog_Promotion::process() {
    for (Button* button : buttons()) updateButton(*button);
    // Numbering starts at 1 so that 0 stays free for "unanswered": the rook, third in buttons(),
    // gives 3. When two are clicked in one frame, the earlier one wins.
    int number = 1;
    for (Button* button : buttons()) {
        if (button->clicked) return number;
        ++number;
    }
    return 0;
}

void Dialog_Promotion::draw() {
    drawFrame(*this);
    // The question sits 32 pixels in from the box's top-left corner, in white.
    platform::drawText(x + 32, y + 32, tr("ポーンを別の駒に変更できます"), {255, 255, 255});
    for (Button* button : buttons()) drawButton(*button);
}

#include "match/dialog_nari.h"

#include "platform/platform.h"

Dialog_Nari::Dialog_Nari()
    : Dialog(240, 140, 320, 256),
      promoteButton(makeBoxButton(mouse.get(), 272, 204, 256, 24, "成る")),
      declineButton(makeBoxButton(mouse.get(), 272, 236, 256, 24, "成らない")) {}

int Dialog_Nari::process() {
    updateButton(promoteButton);
    updateButton(declineButton);
    if (promoteButton.clicked) return 1;
    if (declineButton.clicked) return 2;
    return 0;
}

void Dialog_Nari::draw() {
    drawFrame(*this);
    platform::drawText(x + 32, y + 32, "成りますか？", {255, 255, 255});
    drawButton(promoteButton);
    drawButton(declineButton);
}

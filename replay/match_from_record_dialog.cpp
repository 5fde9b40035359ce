// The question that starts a match from a record.

#include "replay/match_from_record_dialog.h"

#include "platform/platform.h"
#include "platform/language.h"

namespace {
// The box's place and size on the screen; the constructor passes them to Dialog.
constexpr int boxX = 240, boxY = 180, boxWidth = 320, boxHeight = 216;
// The buttons are inset 40 px on each side, so each is 320 - 80 = 240 px wide.
constexpr int left = boxX + 40, buttonWidth = boxWidth - 80;
}  // namespace

Dialog_MatchFromRecord::Dialog_MatchFromRecord(const InterfaceSounds& sounds)
    : Dialog(sounds, boxX, boxY, boxWidth, boxHeight) {
    onePcButton = makeBoxButton(mouse.get(), left, boxY + 64, buttonWidth, 28, tr("一台で対戦"));
    computerButton =
        makeBoxButton(mouse.get(), left, boxY + 104, buttonWidth, 28, tr("コンピュータと対戦"));
    backButton = makeBoxButton(mouse.get(), left, boxY + 160, buttonWidth, 28, tr("もどる"));
    // Each button also answers a key, shown as the label given here.
    setKey(onePcButton, platform::letterKey('1'), "1");
    setKey(computerButton, platform::letterKey('c'), "C");
    setKey(backButton, platform::KeyEscape, "Esc");
}

int Dialog_MatchFromRecord::process() {
    updateButton(onePcButton);
    updateButton(computerButton);
    updateButton(backButton);
    // Returns 0 while nothing is clicked; the buttons are tested in order, so if several click in
    // one frame the first one wins.
    if (onePcButton.clicked) return 1;
    if (computerButton.clicked) return 2;
    if (backButton.clicked) return 3;
    return 0;
}

void Dialog_MatchFromRecord::draw() {
    drawFrame(*this);
    platform::drawText(left, boxY + 28, tr("この局面から対戦"), {255, 255, 255});
    drawButton(onePcButton);
    drawButton(computerButton);
    drawButton(backButton);
}

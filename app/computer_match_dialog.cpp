// The side and level of a match against the computer.

#include "app/computer_match_dialog.h"

#include <algorithm>

#include "engine/levels.h"
#include "platform/platform.h"
#include "platform/language.h"

namespace {

// The names engine::levelName() gives, marked here so that the catalog holds their English.
[[maybe_unused]] constexpr const char* levelNamesToTranslate[] = {
    N_("入門"), N_("初級"), N_("中級"), N_("上級"), N_("最強")};

constexpr int boxY = 140, boxWidth = 400, boxHeight = 320;
constexpr platform::Color white{255, 255, 255};
constexpr platform::Color chosenColor{255, 200, 40};
constexpr platform::Color keyColor{190, 190, 190};  // as a box button shows its key

// Two gold frames round a chosen button.
void frameChosen(const Button& b) {
    for (int d = 2; d <= 3; ++d)
        platform::drawBox(b.x - d, b.y - d, b.x + b.width + d, b.y + b.height + d, chosenColor,
                          false);
}

}  // namespace

Dialog_ComputerMatch::Dialog_ComputerMatch(const InterfaceSounds& sounds, ComputerChoice initial,
                                           int boxX)
    : Dialog(sounds, boxX, boxY, boxWidth, boxHeight), choice(initial) {
    const int left = boxX + 32;
    choice.level = std::clamp(choice.level, engine::lowestLevel, engine::highestLevel);
    const char* sideNames[] = {N_("先攻"), N_("後攻"), N_("おまかせ")};
    for (int i = 0; i < 3; ++i)
        sideButtons[i] =
            makeBoxButton(mouse.get(), left + 116 * i, boxY + 96, 104, 24, tr(sideNames[i]));
    for (int i = 0; i < 5; ++i)
        levelButtons[i] = makeBoxButton(mouse.get(), left + 68 * i, boxY + 180, 60, 24,
                                        tr(engine::levelName(i + 1)));
    startButton = makeBoxButton(mouse.get(), left, boxY + 256, 160, 24, tr("開始"));
    backButton = makeBoxButton(mouse.get(), left + 176, boxY + 256, 160, 24, tr("もどる"));
    // The sides by the initials of their English names, the levels by their numbers.
    constexpr char sideKeys[] = {'f', 's', 'r'};
    for (std::size_t i = 0; i < sideButtons.size(); ++i)
        setKey(sideButtons[i], platform::letterKey(sideKeys[i]),
               std::string(1, static_cast<char>(sideKeys[i] - 'a' + 'A')));
    // The level buttons are too narrow for their key beside the name: it is shown in their
    // description, and the row's heading names the keys of them all.
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        setDescription(levelButtons[i], fillIn(tr("コンピュータの強さ: {}"),
                                               tr(engine::levelName(static_cast<int>(i) + 1))));
        setKey(levelButtons[i], platform::letterKey(static_cast<char>('1' + i)),
               std::to_string(i + 1));
    }
    setKey(startButton, platform::KeyEnter, "Enter");
    setKey(backButton, platform::KeyEscape, "Esc");
}

int Dialog_ComputerMatch::process() {
    for (std::size_t i = 0; i < sideButtons.size(); ++i) {
        updateButton(sideButtons[i]);
        if (sideButtons[i].clicked) choice.side = sideButtonOrder[i];
    }
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        updateButton(levelButtons[i]);
        if (levelButtons[i].clicked) choice.level = static_cast<int>(i) + 1;
    }
    updateButton(startButton);
    updateButton(backButton);
    if (startButton.clicked) return 1;
    if (backButton.clicked) return 2;
    return 0;
}

void Dialog_ComputerMatch::draw() {
    drawFrame(*this);
    const int left = x + 32;
    platform::drawText(left, boxY + 28, tr("コンピュータと対戦"), white);
    platform::drawText(left, boxY + 70, tr("あなたの手番"), white);
    const std::string strength = tr("コンピュータの強さ");
    platform::drawText(left, boxY + 154, strength, white);
    platform::drawText(left + platform::textWidth(strength) + 8, boxY + 154, "(1-5)", keyColor);
    for (std::size_t i = 0; i < sideButtons.size(); ++i) {
        drawButton(sideButtons[i]);
        if (sideButtonOrder[i] == choice.side) frameChosen(sideButtons[i]);
    }
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        drawButton(levelButtons[i]);
        if (static_cast<int>(i) + 1 == choice.level) frameChosen(levelButtons[i]);
    }
    drawButton(startButton);
    drawButton(backButton);
}

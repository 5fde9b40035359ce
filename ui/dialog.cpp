// Modal dialogs: the loop that runs one over the last picture of the scene, its frame, and the
// two general dialogs.

#include "ui/dialog.h"

#include "ui/game_loop.h"
#include "platform/platform.h"
#include "platform/language.h"

namespace {
// Side of one frame cell. Corners are drawn at this size, and edges are stretched between them.
constexpr int kCell = 16;
}

// frameCells is loaded through `images`, which must be declared before it. The fresh MouseState
// starts its warm-up at 0, so the opening press is not read as a click.
Dialog::Dialog(const InterfaceSounds& sounds, int x, int y, int width, int height)
    : frameCells(images.loadCells("data/image/dialog.png", 3, 3, kCell, kCell)),
      mouse(std::make_unique<MouseState>()),
      x(x),
      y(y),
      width(width),
      height(height) {
    // Only a pointer is kept, so the caller's sounds must outlive the dialog.
    mouse->sounds = &sounds;
}

Dialog::~Dialog() = default;

// Each pass reads the mouse, then process(), and draws and presents only while the dialog stays
// open. The answering frame is never drawn. When the message loop ends, the result is -1.
int runDialog(Dialog& dialog) {
    while (platform::processMessages()) {
        updateMouse(*dialog.mouse);
        int result = dialog.process();
        if (result != 0) return result;
        dialog.draw();
        platform::present();
    }
    return -1;
}

void drawFrame(const Dialog& d) {
    const std::vector<int>& c = d.frameCells;
    // With fewer than nine cells, for example after a failed load, no frame is drawn.
    if (c.size() < 9) return;
    int right = d.x + d.width, bottom = d.y + d.height;
    // The cells are row-major 3×3: corners 0, 2, 6, 8; edges 1, 3, 5, 7; centre 4. For a width of
    // 256, the top edge stretches from x + 16 to x + 240.
    platform::drawImage(d.x, d.y, c[0], true);
    platform::drawImage(right - kCell, d.y, c[2], true);
    platform::drawImage(d.x, bottom - kCell, c[6], true);
    platform::drawImage(right - kCell, bottom - kCell, c[8], true);
    platform::drawImageStretched(d.x + kCell, d.y, right - kCell, d.y + kCell, c[1], true);
    platform::drawImageStretched(d.x, d.y + kCell, d.x + kCell, bottom - kCell, c[3], true);
    platform::drawImageStretched(right - kCell, d.y + kCell, right, bottom - kCell, c[5], true);
    platform::drawImageStretched(d.x + kCell, bottom - kCell, right - kCell, bottom, c[7], true);
    platform::drawImageStretched(d.x + kCell, d.y + kCell, right - kCell, bottom - kCell, c[4],
                                 true);
}

// The box is fixed at y 236 and 128 tall. The OK button at y 300 sits 64 below its top and 32 in
// from each side.
Dialog_Notice::Dialog_Notice(const InterfaceSounds& sounds, int x, int width, std::string text)
    : Dialog(sounds, x, 236, width, 128),
      text(std::move(text)),
      okButton(makeBoxButton(mouse.get(), x + 32, 300, width - 64, 24, trc("notice", "はい"))) {
    setKey(okButton, platform::KeyEnter | platform::KeySpace | platform::KeyEscape, "Enter");
}

int Dialog_Notice::process() {
    updateButton(okButton);
    return okButton.clicked ? 1 : 0;
}

void Dialog_Notice::draw() {
    drawFrame(*this);
    platform::drawText(x + 32, y + 32, text, {255, 255, 255});
    drawButton(okButton);
}

Dialog_YesOrNo::Dialog_YesOrNo(const InterfaceSounds& sounds, std::string question)
    : Dialog_YesOrNo(sounds, 272, 192, 256, 160, std::move(question), tr("はい"), tr("いいえ")) {}

// The buttons take mouse.get(), which is valid because the base Dialog is constructed before these
// members.
Dialog_YesOrNo::Dialog_YesOrNo(const InterfaceSounds& sounds, int x, int y, int width, int height,
                               std::string question, const std::string& yesCaption,
                               const std::string& noCaption)
    : Dialog(sounds, x, y, width, height),
      text(std::move(question)),
      yesButton(makeBoxButton(mouse.get(), x + 32, y + 64, width - 64, 24, yesCaption)),
      noButton(makeBoxButton(mouse.get(), x + 32, y + 96, width - 64, 24, noCaption)) {
    setKey(yesButton, platform::KeyEnter | platform::letterKey('y'), "Enter");
    setKey(noButton, platform::KeyEscape | platform::letterKey('n'), "Esc");
}

int Dialog_YesOrNo::process() {
    updateButton(yesButton);
    updateButton(noButton);
    // Yes is tested first, so it wins if both buttons click in the same frame.
    if (yesButton.clicked) return 1;
    if (noButton.clicked) return 2;
    return 0;
}

void Dialog_YesOrNo::draw() {
    drawFrame(*this);
    platform::drawText(x + 32, y + 32, text, {255, 255, 255});
    drawButton(yesButton);
    drawButton(noButton);
}

std::unique_ptr<Dialog_Notice> makeCenteredNotice(const InterfaceSounds& sounds,
                                                  const std::string& text) {
    // Centred on x 400. A text 200 px wide gives w = 264 and x = 268.
    int w = platform::textWidth(text) + 64;
    return std::make_unique<Dialog_Notice>(sounds, 400 - w / 2, w, text);
}

void showNotice(const InterfaceSounds& sounds, const std::string& text) {
    std::unique_ptr<Dialog_Notice> notice = makeCenteredNotice(sounds, text);
    runDialog(*notice);
}

void showNotice(const MouseState& owner, const std::string& text) {
    // An owner without sounds gets the shared silent set.
    showNotice(owner.sounds ? *owner.sounds : silentSounds(), text);
}

int askYesOrNo(const InterfaceSounds& sounds, const std::string& question) {
    Dialog_YesOrNo dialog(sounds, question);
    return runDialog(dialog);
}

/*
 * Waits on a port for one incoming connection and shows this PC's addresses. process() polls every
 * frame and returns the accepted connection, -1 for going back, or 0 while still waiting.
 * Listening stops on either result or when the dialog is destroyed.
 */
#include "net/dialog_surver.h"

#include "platform/platform.h"
#include "platform/tcp.h"
#include "platform/language.h"

Dialog_Surver::Dialog_Surver(const InterfaceSounds& sounds, int port,
                             std::vector<std::string> found)
    : Dialog(sounds, 208, 136, 384, 200),
      backButton(makeBoxButton(mouse.get(), 240, 288, 320, 24, tr("もどる"))),
      addresses(std::move(found)) {
    // Only the first four addresses are kept, so the list fits in the box.
    if (addresses.size() > maxShownAddresses) addresses.resize(maxShownAddresses);
    setKey(backButton, platform::KeyEscape, "Esc");
    // Stays false when listening could not start; the caller then tells the player instead of
    // running the dialog.
    listening = platform::startListening(port);
}

Dialog_Surver::~Dialog_Surver() {
    if (listening) platform::stopListening();
}

int Dialog_Surver::process() {
    updateButton(backButton);
    if (backButton.clicked) {
        // Listening stops before returning, so the port is freed at once.
        platform::stopListening();
        listening = false;
        return -1;
    }
    platform::Connection connection = platform::takeAccepted();
    // Nothing has been accepted yet; another frame is requested so polling goes on without any
    // input.
    if (connection < 0) {
        platform::requestFrame();
        return 0;
    }
    // Only the first connection is taken; listening stops right away.
    platform::stopListening();
    listening = false;
    return connection;
}

void Dialog_Surver::draw() {
    drawFrame(*this);
    platform::drawText(x + 32, y + 20, tr("他プレイヤーからの接続待ち中..."), {255, 255, 255});
    platform::drawText(x + 32, y + 48, tr("相手に伝えるこのPCのアドレス:"), {200, 200, 200});
    // One line per address, each two pixels taller than the font.
    const int step = platform::fontHeight() + 2;
    int line = y + 70;
    if (addresses.empty()) {
        platform::drawText(x + 48, line, tr("アドレスが見つかりません"), {255, 160, 160});
    }
    for (const std::string& address : addresses) {
        platform::drawText(x + 48, line, address, {255, 255, 160});
        line += step;
    }
    drawButton(backButton);
}

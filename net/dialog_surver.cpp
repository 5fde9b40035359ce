#include "net/dialog_surver.h"

#include "platform/platform.h"
#include "platform/tcp.h"
#include "platform/language.h"

Dialog_Surver::Dialog_Surver(const InterfaceSounds& sounds, int port)
    : Dialog(sounds, 208, 192, 384, 160),
      backButton(makeBoxButton(mouse.get(), 240, 288, 320, 24, tr("もどる"))) {
    setKey(backButton, platform::KeyEscape, "Esc");
    listening = platform::startListening(port);
}

Dialog_Surver::~Dialog_Surver() {
    if (listening) platform::stopListening();
}

int Dialog_Surver::process() {
    updateButton(backButton);
    if (backButton.clicked) {
        platform::stopListening();
        listening = false;
        return -1;
    }
    platform::Connection connection = platform::takeAccepted();
    if (connection < 0) {
        platform::requestFrame();
        return 0;
    }
    platform::stopListening();
    listening = false;
    return connection;
}

void Dialog_Surver::draw() {
    drawFrame(*this);
    platform::drawText(x + 32, y + 32, tr("他プレイヤーからの接続待ち中..."), {255, 255, 255});
    drawButton(backButton);
}

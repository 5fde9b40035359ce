#include "net/dialog_connect.h"

#include <algorithm>

#include "net/address_check.h"
#include "platform/language.h"

Dialog_Connect::Dialog_Connect(const InterfaceSounds& sounds, std::string& lastAddressText)
    : Dialog(sounds, 208, 192, 384, 192),
      connectButton(makeBoxButton(mouse.get(), 240, 288, 320, 24, tr("接続する"))),
      backButton(makeBoxButton(mouse.get(), 240, 320, 320, 24, tr("もどる"))),
      lastAddressText(lastAddressText) {
    // 15 half-width characters, any of them (the check below refuses what is not an address).
    // The field has the keyboard, so its Enter and Escape are the two buttons' keys: Enter
    // connects and Escape, cancelling the input, goes back. While an attempt runs the field
    // is idle and the keys reach the buttons themselves.
    addressInput = platform::makeTextField(15, true, true);
    setKey(connectButton, platform::KeyEnter, "Enter");
    setKey(backButton, platform::KeyEscape, "Esc");
    platform::activateTextField(addressInput);
    platform::setTextFieldText(addressInput, lastAddressText);
}

Dialog_Connect::~Dialog_Connect() {
    if (addressInput >= 0) platform::deleteTextField(addressInput);
    if (attempt >= 0) platform::closeConnection(attempt);
}

void Dialog_Connect::tryConnect() {
    std::string text = platform::textFieldText(addressInput);
    auto parsed = parseAddress(text);
    if (!parsed) {
        showNotice(sounds(), tr("入力されたIPアドレスが正しくありません"));
        platform::activateTextField(addressInput);
        return;
    }
    address = *parsed;
    lastAddressText = text;
    attempt = platform::startConnect(address, port, connectTimeoutMs);
}

int Dialog_Connect::process() {
    updateButton(connectButton);
    updateButton(backButton);

    if (attempt >= 0) {
        platform::requestFrame();
        platform::ConnectState state = platform::connectState(attempt);
        if (state == platform::ConnectState::Connected) {
            platform::Connection connected = attempt;
            attempt = -1;
            platform::deleteTextField(addressInput);
            addressInput = -1;
            return connected;
        }
        if (state == platform::ConnectState::Failed) {
            platform::closeConnection(attempt);
            attempt = -1;
            showNotice(sounds(), tr("接続エラーが発生しました"));
            platform::activateTextField(addressInput);
        }
    } else if (connectButton.clicked || platform::textFieldState(addressInput) == 1) {
        tryConnect();
    }

    if (backButton.clicked || platform::textFieldState(addressInput) == 2) {
        if (attempt >= 0) platform::closeConnection(attempt);
        attempt = -1;
        platform::deleteTextField(addressInput);
        addressInput = -1;
        return -1;
    }
    return 0;
}

Dialog_Connect::Box Dialog_Connect::fieldBox() const {
    // Lined up with the buttons below and as tall as they are, wide enough for fifteen of the
    // widest characters and the caret.
    int width = std::max(platform::textWidth("888.888.888.888"), 15 * 9) + 12;
    int height = std::max(24, platform::fontHeight() + 8);
    return {x + 32, y + 60, x + 32 + width, y + 60 + height};
}

void Dialog_Connect::draw() {
    const platform::Color white{255, 255, 255};
    drawFrame(*this);
    platform::drawText(x + 32, y + 32, tr("接続先のIPアドレスを入力してください"), white);
    // The field as a field: a dark box with a white edge, so the player sees where to type.
    Box box = fieldBox();
    platform::drawBox(box.left, box.top, box.right, box.bottom, {0, 0, 0}, true);
    platform::drawBox(box.left, box.top, box.right, box.bottom, white, false);
    platform::drawTextField(box.left + 4, box.top + 4, addressInput);
    if (attempt >= 0) platform::drawText(x + 224, y + 64, tr("接続中..."), {255, 255, 255});
    drawButton(connectButton);
    drawButton(backButton);
}

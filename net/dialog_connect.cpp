#include "net/dialog_connect.h"

#include "net/address_check.h"

std::string lastAddressText;

Dialog_Connect::Dialog_Connect()
    : Dialog(208, 192, 384, 192),
      connectButton(makeBoxButton(mouse.get(), 240, 288, 320, 24, "接続する")),
      backButton(makeBoxButton(mouse.get(), 240, 320, 320, 24, "もどる")) {
    // 15 half-width characters, any of them (the check below refuses what is not an address),
    // and Escape may not cancel the input.
    addressInput = platform::makeTextField(15, true, false);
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
        showNotice("入力されたIPアドレスが正しくありません");
        platform::activateTextField(addressInput);
        return;
    }
    address = *parsed;
    lastAddressText = text;
    attempt = platform::startConnect(address, platform::onlinePort, connectTimeoutMs);
}

int Dialog_Connect::process() {
    updateButton(connectButton);
    updateButton(backButton);

    if (attempt >= 0) {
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
            showNotice("接続エラーが発生しました");
            platform::activateTextField(addressInput);
        }
    } else if (connectButton.clicked || platform::textFieldState(addressInput) == 1) {
        tryConnect();
    }

    if (backButton.clicked) {
        if (attempt >= 0) platform::closeConnection(attempt);
        attempt = -1;
        platform::deleteTextField(addressInput);
        addressInput = -1;
        return -1;
    }
    return 0;
}

void Dialog_Connect::draw() {
    drawFrame(*this);
    platform::drawText(x + 32, y + 32, "接続先のIPアドレスを入力してください", {255, 255, 255});
    platform::drawTextField(x + 32, y + 64, addressInput);
    if (attempt >= 0) platform::drawText(x + 224, y + 64, "接続中...", {255, 255, 255});
    drawButton(connectButton);
    drawButton(backButton);
}

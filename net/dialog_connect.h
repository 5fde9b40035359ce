#pragma once
// Dialog_Connect: the address field and "接続する" / "もどる" over the lobby. Enter in the field
// acts like "接続する", Escape like "もどる". The attempt runs in the background (about ten
// seconds at most) while the dialog keeps drawing; the result is the connected handle, or -1
// when the player went back or closed the window.

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/tcp.h"
#include "ui/dialog.h"

class Dialog_Connect : public Dialog {
public:
    // How long one connection attempt may take.
    static constexpr int connectTimeoutMs = 10000;

    // Box (208, 192, 384 x 192). `lastAddressText` is the lobby's memory of the last address
    // text that passed the check: it pre-fills the field and takes each text that passes.
    // `sounds` are the interface's.
    Dialog_Connect(const InterfaceSounds& sounds, std::string& lastAddressText);
    ~Dialog_Connect() override;  // deletes the field, drops an attempt still running
    int process() override;
    void draw() override;

    // The address field's box; its text starts four pixels in from the top left corner.
    // Corners as drawBox takes them (right and bottom outside).
    struct Box {
        int left, top, right, bottom;
    };
    Box fieldBox() const;

    Button connectButton;
    Button backButton;
    platform::TextField addressInput = -1;
    std::array<std::uint8_t, 4> address{};
    platform::Connection attempt = -1;  // a connection being made, or -1
    int port = platform::onlinePort;    // tests connect elsewhere

private:
    void tryConnect();

    std::string& lastAddressText;
};

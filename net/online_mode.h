#pragma once
// OnlineMode: the lobby of an online match. One player picks a formation and waits for a
// connection; the other types the waiting PC's address and connects. Once joined, the waiting
// PC draws who moves first, sends it in one byte, and both PCs start the match, which from
// then on exchanges codes over the connection (TcpPeerLink). Keys: W waits, C connects, Escape
// goes back to the title.

#include <chrono>
#include <memory>
#include <string>

#include "platform/image_set.h"
#include "platform/tcp.h"
#include "ui/button.h"
#include "ui/game_loop.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"
#include "ui/settings.h"

// What the lobby keeps from one visit to the next: the last address text that passed the
// check, which pre-fills the connect dialog.
struct LobbyMemory {
    std::string lastAddressText;
};

class OnlineMode : public GameLoop {
public:
    // How long the connecting PC waits for the first-player byte.
    static constexpr std::chrono::seconds firstByteSilence{15};
    // How long the whole setup may take at the connecting PC, from the connection standing to
    // the end marker, however the peer paces its bytes.
    static constexpr std::chrono::seconds setupLimit{60};

    // A lobby with a memory of its own, or one starting from a memory kept by the caller (the
    // lobby made again after a failed setup starts from this one's). The background follows
    // `settings`; `sounds` are the interface's. Both outlive the scene.
    OnlineMode(const Settings& settings, const InterfaceSounds& sounds,
               std::shared_ptr<LobbyMemory> memory = nullptr);
    ~OnlineMode() override;
    void update() override;
    void draw() override;

    // The two roads into a match; each either asks the host for the match or leaves the lobby
    // as it was.
    void waitForPlayer();
    void connectToPlayer();

    const InterfaceSounds& sounds;
    platform::ImageSet images;  // the lobby's pictures, freed with the scene
    std::unique_ptr<MouseState> mouse;
    std::unique_ptr<Button> waitButton, connectButton, backButton;
    int logo = -1;
    int background = -1;

    std::shared_ptr<LobbyMemory> memory;  // never null

private:
    // The lobby with a line of text over it, for the frames of a network wait.
    void drawWaiting(const std::string& text);
};

// The notice shown when the online port cannot be listened on.
extern const char* const noticeCannotListen;

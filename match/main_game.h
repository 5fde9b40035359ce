#pragma once
// MainGame: the match scene. Two players play one match on one board, at one PC (both peers -1)
// or over a connection (one peer is the connection handle, the other -1, and `link` carries
// it). The scene owns its mouse record, the board, the action channel, the hooks through which
// the rules reach dialogs, sounds and effects, and the button back to the title.

#include <memory>
#include <string>

#include "ui/game_loop.h"
#include "match/core/action_channel.h"
#include "match/core/match_board.h"
#include "match/scene_hooks.h"
#include "platform/image_set.h"
#include "ui/button.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"
#include "ui/settings.h"

class MainGame : public GameLoop {
public:
    // Loads its own images (freed with the scene), and fills the board from the setup
    // stream: from `boardFile` when it is not empty, else from the peer through `link`.
    // `firstPeer`/`secondPeer` are connection handles or -1.
    // `settings` and `sounds` are the program's and outlive the scene.
    MainGame(const Settings& settings, const InterfaceSounds& sounds, int firstPeer,
             const std::string& boardFile, int secondPeer,
             std::unique_ptr<PeerLink> link = nullptr);

    void update() override;  // mouse, board input, title button (and its question)
    void draw() override;    // board, title button, the connection notices once

    // 0 nothing; 1 "you move first" and 2 "you move second", shown by the first draw.
    int connectNotice = 0;
    const Settings& settings;
    const InterfaceSounds& sounds;
    platform::ImageSet images;  // every picture of the match, freed with the scene
    MouseState mouse;
    SceneHooks hooks;
    std::unique_ptr<PeerLink> link;
    MatchBoard board;
    ActionChannel channel;
    Button titleButton;
};

// Loads every picture the match draws into the board, owned by `images`: effects, board,
// background (by the background setting), the 48 piece sprites, and both hand panels' pictures.
void loadMatchImages(MatchBoard& board, platform::ImageSet& images, const Settings& settings);

// Receives the setup stream from the peer, keeping the window alive: one poll per frame until
// the end marker was taken, the link gave up (both peers back to -1) or the window was closed.
void receiveSetupFromPeer(ActionChannel& channel);

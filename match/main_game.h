#pragma once
// MainGame: the match scene. Two players play one match on one board, at one PC (both peers -1)
// or over a connection (one peer is the connection handle, the other -1, and `link` carries
// it), or one player against the computer. The scene owns its mouse record, the board, the action
// channel, the hooks through which the rules reach dialogs, sounds and effects, the button back
// to the title and, at one PC, the engine that plays the computer's side and gives the hint.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "ui/game_loop.h"
#include "match/core/action_channel.h"
#include "match/core/match_board.h"
#include "match/core/match_recorder.h"
#include "match/match_engine.h"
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
    // A match against the computer from `boardFile`: the computer plays `computer.side`; a
    // player who moves second sees the board turned.
    MainGame(const Settings& settings, const InterfaceSounds& sounds, const std::string& boardFile,
             const ComputerSetup& computer);
    ~MainGame() override;

    // Shows `text` in the description bar for a few seconds (settings that could not be stored
    // on the way to the match).
    void showBarNotice(const std::string& text);
    // Online: the other PC's address as the lobby knows it, for the record's players.
    void setPeerAddress(const std::string& address);
    // Starts the match from a record's setup and its first `count` actions (all when larger),
    // recorded as a new file that names `sourceFile`. Called on a scene made without a setup.
    // False, with nothing changed, when the record does not replay.
    bool startFromRecord(const GameRecord& source, const std::string& sourceFile,
                         std::size_t count);
    // The takeback: at one PC the last action, against the computer back to the player's
    // previous turn (a running search is stopped). The position is replayed from the record
    // without those actions, and the record's file loses them. False when there is nothing to
    // take back.
    bool takeBack();

    // Mouse, board input, the hint button, the computer's turn, the title button (and its
    // question). Leaving the scene or closing the window stops the engine's search.
    void update() override;
    // Board, buttons, the connection notices once, and the description bar (barText).
    void draw() override;

    // The text of the description bar while a search runs ("考え中… 2秒"), empty when none runs.
    std::string thinkingText() const;
    // What the description bar says when no button is hovered: a notice of the scene's own (a
    // record that cannot be written, for a few seconds), else the thinking text, else whose turn
    // it is.
    std::string barText() const;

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
    MatchRecorder recorder;
    Button titleButton;
    Button hintButton;                    // at one PC only
    Button takebackButton;                // at one PC only
    std::unique_ptr<MatchEngine> engine;  // at one PC only
    std::string barNotice;                // the scene's own notice in the description bar
    int barNoticeFrames = 0;              // ticks it stays up
    long barNoticeTick = 0;               // the tick barNoticeFrames was counted at

private:
    // Says a record that cannot be written, once per match.
    void sayRecordFailure();
    bool takebackPossible();
    int takebackKnownAt = -1;  // recorder.changes() when takebackTarget was last asked
    std::optional<std::size_t> takebackKeep;
};

// What the description bar says while a record cannot be written, before the reason.
extern const char* const recordFailureText;

// Loads every picture the match draws into the board, owned by `images`: effects, board,
// background (by the background setting), the 48 piece sprites, and both hand panels' pictures.
void loadMatchImages(MatchBoard& board, platform::ImageSet& images, const Settings& settings);

// Receives the setup stream from the peer, keeping the window alive: one poll per frame until
// the end marker was taken, the link gave up (both peers back to -1) or the window was closed.
void receiveSetupFromPeer(ActionChannel& channel);

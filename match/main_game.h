#pragma once
// MainGame: the match scene, a view of one Match. Two players play at one PC, or one player
// against the other PC over a connection, or against the computer. The Match owns the rules
// state, the seats, the record, the clocks and the link; the scene holds the view (the board's
// cursor, held piece, marks and effects), the hooks through which the dialogs, sounds and
// effects are reached, the buttons and, at one PC, the engine that plays the computer's side and
// gives the hint. Input is submitted to the Match; each frame the scene drains the Match's
// events and turns them into notices, sounds and effects. No notice runs in draw() or in a
// constructor: they wait in a queue that update() shows.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "match/core/match.h"
#include "match/core/match_board.h"
#include "match/core/match_recorder.h"
#include "match/clock_chime.h"
#include "match/match_engine.h"
#include "match/scene_hooks.h"
#include "platform/image_set.h"
#include "ui/button.h"
#include "ui/game_loop.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"
#include "ui/settings.h"

class MainGame : public GameLoop {
    Match model;  // first: the board views its position

public:
    // Loads its own images (freed with the scene) and starts the setup: from `boardFile` when it
    // is not empty, else from the peer through `link`, received a code per frame by update().
    // `firstPeer`/`secondPeer` are connection handles or -1. `timeControl` times the match.
    // `settings` and `sounds` are the program's and outlive the scene.
    MainGame(const Settings& settings, const InterfaceSounds& sounds, int firstPeer,
             const std::string& boardFile, int secondPeer, std::unique_ptr<PeerLink> link = nullptr,
             TimeControl timeControl = {});
    // A match against the computer from `boardFile`: the computer plays `computer.side`; a
    // player who moves second sees the board turned.
    MainGame(const Settings& settings, const InterfaceSounds& sounds, const std::string& boardFile,
             const ComputerSetup& computer, TimeControl timeControl = {});
    ~MainGame() override;

    // The match this scene shows.
    const Match& match() const { return model; }
    Match& match() { return model; }

    // Shows `text` in the description bar for a few seconds (settings that could not be stored
    // on the way to the match).
    void showBarNotice(const std::string& text);
    // Online: the other PC's address as the lobby knows it, for the record's players.
    void setPeerAddress(const std::string& address);
    // Online, on the PC that receives the setup: the lobby's address text, for the lobby made
    // again should the setup not arrive.
    void setLobbyAddress(const std::string& address) { lobbyAddress = address; }
    // Starts the match from a record's setup and its first `count` actions (all when larger),
    // recorded as a new file that names `sourceFile`. Called on a scene made without a setup.
    // False, with nothing changed, when the record does not replay.
    bool startFromRecord(const GameRecord& source, const std::string& sourceFile,
                         std::size_t count);
    // The takeback: at one PC the last action, against the computer back to the player's
    // previous turn (a running search is stopped). False when there is nothing to take back.
    bool takeBack();
    // True while the setup is still coming from the peer.
    bool waitingForSetup() const { return awaitingSetup; }

    // The peer's setup (a poll per frame), mouse, board input, the hint button, the computer's
    // turn, the match's events and pending notices, the title button (and its question).
    // Leaving the scene or closing the window stops the engine's search.
    void update() override;
    // Board, buttons and the description bar (barText); changes nothing.
    void draw() override;

    // The text of the description bar while a search runs ("考え中… 2秒"), empty when none runs.
    std::string thinkingText() const;
    // What the description bar says when no button is hovered: a notice of the scene's own (a
    // record that cannot be written, for a few seconds), else the thinking text, else whose turn
    // it is (or how the match ended).
    std::string barText() const;
    // Milliseconds of the steady clock the scene gives the match.
    static MatchClock::Millis now();

    // 0 nothing; 1 "you move first" and 2 "you move second", shown once the setup is done.
    int connectNotice = 0;
    const Settings& settings;
    const InterfaceSounds& sounds;
    platform::ImageSet images;  // every picture of the match, freed with the scene
    MouseState mouse;
    SceneHooks hooks;
    MatchBoard board;
    Button titleButton;
    Button hintButton;                    // at one PC only
    Button takebackButton;                // at one PC only
    Button pauseButton;                   // two players at one PC in a timed match only
    ClockChime chime;                     // counts a timed match's last seconds
    std::unique_ptr<MatchEngine> engine;  // at one PC only
    std::string barNotice;                // the scene's own notice in the description bar
    int barNoticeFrames = 0;              // ticks it stays up
    long barNoticeTick = 0;               // the tick barNoticeFrames was counted at

private:
    // Turns the match's events into notices, sounds, effects and bar texts.
    void drainEvents();
    // The notices of a match whose setup is done, shown once: why the formation could not be
    // read, the warning of an undecidable board, the connection's notices.
    void queueStartNotices();
    void showPendingNotices();
    // One frame of waiting for the peer's setup.
    void receiveSetup();
    // Where the clocks of a timed match are drawn (between the board and the buttons).
    void drawClockPanels();
    // Two players at this PC in a timed match may pause it; against the computer there is no
    // pause.
    bool mayPause() const;
    bool takebackPossible();

    bool awaitingSetup = false;
    bool startNoticesQueued = false;
    std::deque<std::string> pendingNotices;
    std::string lobbyAddress;
    std::string decidedHow;     // how the match was decided, for the bar
    Side flagSide = FirstSide;  // the side whose flag fell last
    int takebackKnownAt = -1;   // the record's changes() when the target was last asked
    std::optional<std::size_t> takebackKeep;
};

// What the description bar says while a record cannot be written, before the reason.
extern const char* const recordFailureText;

// Loads every picture the match draws into the board, owned by `images`: effects, board,
// background (by the background setting), the 48 piece sprites, and both hand panels' pictures.
void loadMatchImages(MatchBoard& board, platform::ImageSet& images, const Settings& settings);

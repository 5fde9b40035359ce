#pragma once
// GameLoop is the base of every scene. A scene never makes or deletes another scene: it names
// where it wants to go (a RouteRequest) and the scene host in app/, which alone knows the
// concrete scenes, acts on the request once the scene's update() has returned. So a scene may
// end itself from inside its own update safely, as Endless Sky's panels pop themselves.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "records/time_control.h"

struct MouseState;

// The places a scene may ask for.
enum class Route {
    Back,         // end this scene: a nested one returns to the scene that pushed it, the last one
                  // ends the program
    Title,        // end every running scene and show the title
    Options,      // the settings
    Editor,       // the formation editor
    OnlineLobby,  // the online lobby
    BoardSelect,  // the board selection; pushed, it hands the chosen path back through chosenPath
    Match,        // a match, described by the fields below
    Records,      // the list of recorded matches and, from it, the replay viewer
};

// A route and what its destination needs.
struct RouteRequest {
    explicit RouteRequest(Route where = Route::Back) : route(where) {}

    Route route;
    // Match: the formation file (empty when the setup comes from the peer) and the two peer slots
    // (connection handles or -1). With a connection, `connecting` tells whether this PC connected
    // (and so receives the setup) or waited for the other.
    std::string boardFile;
    int firstPeer = -1;
    int secondPeer = -1;
    bool connecting = false;
    // Match, connecting PC: when the whole setup must have arrived; unset, the link's own limit.
    std::optional<std::chrono::steady_clock::time_point> setupDeadline;
    // Match at one PC against the computer: its level 1..5 (0: two players at this PC), whether the
    // player moves first, and the seed of the computer's choices.
    int computerLevel = 0;
    bool playerFirst = true;
    std::uint32_t computerSeed = 0;
    // Match at one PC (against the computer too): the clocks it is played with.
    TimeControl timeControl;
    // Match over a connection: the lobby's remembered address text, for the lobby made again
    // should the setup fail.
    std::string lobbyAddress;
    // Match from a record: the record file (its setup and the first `recordActions` of its actions
    // make the starting position; -1 means all of them). The new match is recorded as a new file
    // that names this one. Empty: the match starts from `boardFile` or the peer as usual.
    std::string recordFile;
    int recordActions = -1;
    // BoardSelect: the pusher's string; the chosen full path, or empty for back.
    std::string* chosenPath = nullptr;
    // BoardSelect: the pusher's time control, offered for a change beside the formations; null
    // where the match can have no clocks (between two PCs).
    TimeControl* chosenTimeControl = nullptr;
    // Title, Match: a notice the new scene shows in its description bar for a few seconds (the
    // settings could not be stored on the way there); empty for none.
    std::string notice;
};

// The host as a scene sees it: the one thing a scene asks that cannot wait for its update to end.
class SceneRoutes {
public:
    virtual ~SceneRoutes() = default;
    // Runs the destination over the calling scene, which keeps its images and state, until the
    // nested scene ends; then returns into the caller's update. A closed window or a request for
    // the title ends it too.
    virtual void push(const RouteRequest& request) = 0;
};

class GameLoop {
public:
    virtual ~GameLoop() = default;
    virtual void update() = 0;  // one frame of logic
    virtual void draw() = 0;    // one frame of drawing

    // Requests made inside update(); the host acts on the last one once update() has returned,
    // and the frame in which a scene asked to leave is neither drawn nor presented.
    void goTo(RouteRequest where) {
        request = std::move(where);
        finished = true;
    }
    void goTo(Route route) { goTo(RouteRequest{route}); }
    // Runs the board selection nested over this scene (through its host) and returns the chosen
    // formation's path; empty when the player went back, the window was closed or no host runs
    // the scene. With `timeControl` the selection offers it for a change as well.
    std::string chooseFormation(TimeControl* timeControl = nullptr);

    bool finished = false;        // the scene has asked to leave
    RouteRequest request;         // where to, once finished
    SceneRoutes* host = nullptr;  // the host running this scene (set by the host), for push
};

// Per-frame refresh: position, wheel (read and reset), and after the ten-frame warm-up the
// held-frame counters of both buttons.
void updateMouse(MouseState& mouse);

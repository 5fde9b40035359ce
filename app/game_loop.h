#pragma once
// GameLoop is the base of every scene. A scene ends itself inside update() by storing its
// successor in `next` (or nullptr) and setting `finished`; runScene() then returns `next`.

struct MouseState;

class GameLoop {
public:
    virtual ~GameLoop() = default;
    virtual void update() = 0;  // one frame of logic
    virtual void draw() = 0;    // one frame of drawing

    bool finished = false;
    GameLoop* next = nullptr;  // owned by whoever receives it from runScene()
};

// Runs the scene until it finishes or the window is closed; returns its `next`. A frame in
// which the scene finishes is neither drawn nor presented. Used for the top level and for
// nested scenes (the board selection).
GameLoop* runScene(GameLoop* scene);

// Per-frame refresh: position, wheel (read and reset), and after the ten-frame warm-up the
// held-frame counters of both buttons.
void updateMouse(MouseState& mouse);

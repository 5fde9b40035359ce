#pragma once
// Effect: a short animation owned by a slot of the match board. The concrete effects live with
// the match scene (they draw); the board only owns and advances them.

class Effect {
public:
    virtual ~Effect() = default;
    // Advances one frame; false when the effect has ended and must be removed.
    virtual bool update() = 0;
    virtual void draw() = 0;

    int x = 0, y = 0;  // screen centre of the effect's cell
    int image = -1;
    int frame = 0;  // update() calls so far
};

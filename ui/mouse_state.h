#pragma once
// The per-scene (and per-dialog) view of the mouse. Plain data with no platform dependency, so the
// rules (hand panels) and tests can use it directly; updateMouse() refreshes it. It also carries
// the interface sounds of its owner, which the owner's buttons play.

struct InterfaceSounds;

struct MouseState {
    int x = 0;  // cursor, picture coordinates
    int y = 0;
    int leftFrames = 0;   // consecutive frames the left button has been held; 0 while up
    int rightFrames = 0;  // the same for the right button
    int wheel = 0;        // notches since the previous frame, positive away from the user
    int warmUp = 0;       // frames since creation, 0..10; buttons are not read before 10
    const InterfaceSounds* sounds = nullptr;  // the owner's, not owned; null plays nothing
};
// A click is the frame in which leftFrames (or rightFrames) equals 1.

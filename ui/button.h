#pragma once
// Button: every clickable control. A picture button is drawn through a colour multiplier of
// (8*hover, 0, 0), black at rest and red under the cursor; a box button is a half-black box with
// a white outline and its caption. Hover counts frames under the cursor, up to 30.

#include <cstdint>
#include <string>

struct MouseState;

struct Button {
    MouseState* mouse = nullptr;  // the owner's mouse record, not owned
    int x = 0, y = 0, width = 0, height = 0;
    bool clicked = false;     // true in the frame of a click only
    bool enabled = true;      // a disabled button ignores the mouse
    std::string description;  // shown in the bar while hovered, when showDescription
    bool showDescription = false;
    std::string caption;    // text of a box button
    bool picture = false;   // a picture button; its image may be -1 (missing file: invisible)
    int image = -1;         // the picture of a picture button
    int hover = 0;          // 0..30
    std::uint64_t key = 0;  // platform::Key bits (or letterKey()) that click it; 0 none
    std::string keyName;    // how the key is written for the player ("T", "Esc")
};

Button makePictureButton(MouseState* mouse, int x, int y, int width, int height, int image);
Button makeBoxButton(MouseState* mouse, int x, int y, int width, int height,
                     const std::string& caption);
void setDescription(Button& button, const std::string& text);
// Gives the button a key (a platform::Key bit or letterKey()) that clicks it as the mouse does,
// shown after its description; a button without one shows it after its caption (a box) or on
// a cap in its top-right corner (a picture). A key of 0 only shows the name, for a key that the
// owner reads itself (one key switching between two buttons).
void setKey(Button& button, std::uint64_t key, const std::string& name);
// The description as the bar shows it: with the button's key when it has one.
std::string shownDescription(const Button& button);

// Strict inside test: the left and top edge lines are outside, the last column/row inside.
bool isOver(const Button& button);
// Once per frame after updateMouse: hover, hover sound on the second frame, click + decide sound
// (the sounds of the button's MouseState). The button's key pressed this frame clicks an
// enabled button wherever the cursor is.
void updateButton(Button& button);
// Once per frame after the owner's background.
void drawButton(const Button& button);

// The description bar at the foot of the screen with one line of text (what a hovered button
// shows; a scene may show its own state there, such as the computer thinking). `atTop` puts it
// at the head of the screen instead, out of the way of a cursor on the board's bottom row.
void drawDescriptionBar(const std::string& text, bool atTop = false);

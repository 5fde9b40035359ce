#pragma once
// Button: every clickable control. A picture button is drawn through a colour multiplier of
// (8*hover, 0, 0), black at rest and red under the cursor; a box button is a half-black box with
// a white outline and its caption. Hover counts frames under the cursor, up to 30.

#include <string>

struct MouseState;

struct Button {
    MouseState* mouse = nullptr;  // the owner's mouse record, not owned
    int x = 0, y = 0, width = 0, height = 0;
    bool clicked = false;     // true in the frame of a click only
    bool enabled = true;      // a disabled button ignores the mouse
    std::string description;  // shown in the bar while hovered, when showDescription
    bool showDescription = false;
    std::string caption;   // text of a box button
    bool picture = false;  // a picture button; its image may be -1 (missing file: invisible)
    int image = -1;        // the picture of a picture button
    int hover = 0;         // 0..30
};

Button makePictureButton(MouseState* mouse, int x, int y, int width, int height, int image);
Button makeBoxButton(MouseState* mouse, int x, int y, int width, int height,
                     const std::string& caption);
void setDescription(Button& button, const std::string& text);

// Strict inside test: the left and top edge lines are outside, the last column/row inside.
bool isOver(const Button& button);
// Once per frame after updateMouse: hover, hover sound on the second frame, click + decide sound
// (the sounds of the button's MouseState).
void updateButton(Button& button);
// Once per frame after the owner's background.
void drawButton(const Button& button);

// The description bar at the foot of the screen with one line of text (what a hovered button
// shows; a scene may show its own state there, such as the computer thinking).
void drawDescriptionBar(const std::string& text);

#pragma once
// Modal dialogs: a framed box that takes over the frame loop until answered. Each dialog owns
// its own MouseState, so the click that opened it is never taken inside it.

#include <memory>
#include <string>
#include <vector>

#include "platform/image_set.h"
#include "ui/button.h"
#include "ui/interface_sounds.h"
#include "ui/mouse_state.h"

class Dialog {
public:
    // Loads the nine frame cells; the dialog's buttons play `sounds`.
    Dialog(const InterfaceSounds& sounds, int x, int y, int width, int height);
    virtual ~Dialog();          // frees them with `images`
    virtual int process() = 0;  // one frame; 0 keeps the dialog open, anything else is its result
    virtual void draw() = 0;
    // The interface sounds it was given, for the dialogs it opens in turn.
    const InterfaceSounds& sounds() const { return *mouse->sounds; }

    platform::ImageSet images;    // the dialog's own pictures; a derived dialog may add to it
    std::vector<int> frameCells;  // "data/image/dialog.png", 3x3 cells of 16x16
    std::unique_ptr<MouseState> mouse;
    int x, y, width, height;
};

// The modal loop: returns the first nonzero process() result, or -1 when the window is closed.
// The screen is not cleared: the dialog is drawn over the last frame of the scene.
int runDialog(Dialog& dialog);
// The nine-cell frame over the dialog's rectangle; every draw() begins with it.
void drawFrame(const Dialog& dialog);

class Dialog_Notice : public Dialog {
public:
    Dialog_Notice(const InterfaceSounds& sounds, int x, int width,
                  std::string text);  // box (x, 236, width x 128)
    int process() override;  // 1 when "はい" is clicked, or Enter, Space or Escape pressed
    void draw() override;
    std::string text;
    Button okButton;
};

// A question with two answers. The answer buttons stand 64 and 96 pixels below the box's top,
// 32 pixels in from either side. Enter or Y gives the first answer, Escape or N the second.
class Dialog_YesOrNo : public Dialog {
public:
    // Box (272, 192, 256 x 160), "はい" / "いいえ".
    Dialog_YesOrNo(const InterfaceSounds& sounds, std::string question);
    // A box of its own place and size with its own captions for the two answers.
    Dialog_YesOrNo(const InterfaceSounds& sounds, int x, int y, int width, int height,
                   std::string question, const std::string& yesCaption,
                   const std::string& noCaption);
    int process() override;  // 1 the first answer, 2 the second
    void draw() override;
    std::string text;
    Button yesButton, noButton;
};

// Shows the text in a notice centred on the screen (width = text width + 64) and returns when
// the player has clicked "はい" or the window has been closed.
void showNotice(const InterfaceSounds& sounds, const std::string& text);
// The same with the sounds of the owner's mouse record (none when it has none).
void showNotice(const MouseState& owner, const std::string& text);
// The notice showNotice() runs: width = text width + 64, centred on the 800-pixel screen.
std::unique_ptr<Dialog_Notice> makeCenteredNotice(const InterfaceSounds& sounds,
                                                  const std::string& text);
// Runs a Dialog_YesOrNo; returns its result (1 yes, 2 no, -1 window closed).
int askYesOrNo(const InterfaceSounds& sounds, const std::string& question);

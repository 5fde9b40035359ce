#pragma once
// Drawing and image loading of a HandPanel, shared by the match and the formation editor's
// palettes. The panel's input and counting live in formations/core/hand_panel.h.

#include <vector>

#include "formations/core/hand_panel.h"
#include "platform/image_set.h"
#include "platform/platform.h"

// The colour of a marked entry (the hint), as the board marks the hint's cells.
constexpr platform::Color markColor{40, 220, 80};

// Loads the panel's three pictures (back, fore, and the palette's +/- column) into the owner's
// image set.
void loadHandPanelImages(HandPanel& panel, platform::ImageSet& images);

// Draws the panel as the last panelInput() left it: back picture, arrow or +/- highlight, the
// visible entries from `scroll` (hover box, +/- column, the shadowed sprite a little smaller
// than on the board, and below it the count on its own plate), fore picture.
// `sprites` are the 48 cells of the piece sheet; `flipped` is the view's turn.
void drawPanel(const HandPanel& panel, const std::vector<int>& sprites, bool flipped);

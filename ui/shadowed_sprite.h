#pragma once
// A piece picture with its shadow, as pieces are drawn on the board, in the hand panels and in
// the editor: the same picture in black at half opacity 4 px down and right, then the picture.

#include "platform/platform.h"

void drawShadowedSprite(int x, int y, platform::Image image);

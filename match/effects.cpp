// The placement burst and the capture/turning flash, and the board's effect slots.

#include "match/effects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "match/core/match_board.h"
#include "platform/platform.h"

namespace {
// The angle conversion keeps this exact constant, so particle paths match on every PC.
constexpr double pi = 3.141592;
// Particles start 16 pixels out and move 5 pixels in the first frame. Each frame they keep 0.9 of
// their speed, so together they travel less than 5 / (1 - 0.9) = 50 pixels beyond the start.
constexpr double particleStart = 16.0;
constexpr double particleSpeed = 5.0;
constexpr double particleDrag = 0.9;
}  // namespace

Effect_SetAndMove::Effect_SetAndMove(int centreX, int centreY, int image_) {
    x = centreX;
    y = centreY;
    image = image_;
    frame = 0;
    for (int i = 0; i < 10; ++i) {
        // A whole number of degrees, turned to radians with the constant above.
        const double angle = platform::randomInt(359) * pi / 180.0;
        // Offset and velocity share the angle, so each particle flies straight out from the
        // centre.
        offsetX[i] = std::cos(angle) * particleStart;
        offsetY[i] = std::sin(angle) * particleStart;
        velocityX[i] = std::cos(angle) * particleSpeed;
        velocityY[i] = std::sin(angle) * particleSpeed;
    }
}

// The position moves with the previous frame's speed, then the speed decays.
bool Effect_SetAndMove::update() {
    for (int i = 0; i < 10; ++i) {
        offsetX[i] += velocityX[i];
        offsetY[i] += velocityY[i];
        velocityX[i] *= particleDrag;
        velocityY[i] *= particleDrag;
    }
    ++frame;
    // Returns false on the frame that reaches effectLifetime; advanceEffects then frees the slot.
    return frame != effectLifetime;
}

int Effect_SetAndMove::strength() const {
    // Fades from 128 toward 0: with a lifetime of 20, frame 5 gives 15 * 128 / 20 = 96.
    return static_cast<int>((effectLifetime - frame) * 128.0 / effectLifetime);
}

void Effect_SetAndMove::draw() {
    platform::setBlend(platform::Blend::Add, strength());
    for (int i = 0; i < 10; ++i) {
        const int px = static_cast<int>(offsetX[i]) + x;  // truncation towards zero
        const int py = static_cast<int>(offsetY[i]) + y;
        platform::drawImageRotated(px, py, 1.0, 0.0, image, true);
    }
    // Blending is reset so that later drawing is not additive.
    platform::setBlend(platform::Blend::None);
}

Effect_Change::Effect_Change(int centreX, int centreY, int image_, platform::Sound sound_)
    : sound(sound_) {
    x = centreX;
    y = centreY;
    image = image_;
    frame = 0;
}

bool Effect_Change::update() {
    // The sound starts on the first update; stopping it first restarts a change sound that is
    // still playing.
    if (frame == 0) {
        platform::stopSound(sound);
        platform::playSound(sound);
    }
    ++frame;
    return frame != effectLifetime;
}

int Effect_Change::strength() const {
    return static_cast<int>((effectLifetime - frame) * 255.0 / effectLifetime);
}

double Effect_Change::scale() const {
    // Grows from 1.0 toward 1.5 over the effect's life as it fades out from 255.
    return 1.0 + frame * 0.5 / effectLifetime;
}

void Effect_Change::draw() {
    platform::setBlend(platform::Blend::Add, strength());
    platform::drawImageRotated(x, y, scale(), 0.0, image, true);
    platform::setBlend(platform::Blend::None);
}

void spawnMatchEffect(MatchBoard& board, int x, int y, int type, const Settings& settings,
                      const InterfaceSounds& sounds) {
    // An effects setting of 0 turns effects off, and types other than 1 and 2 are ignored.
    if (settings.effects == 0) return;
    if (type != 1 && type != 2) return;
    // A flipped board mirrors both axes over cells 0 to 8; cell 2 is drawn at column 6, whose
    // centre is 144 + 64 * 6 = 528.
    const int sx = board.flipped ? 8 - x : x;
    const int sy = board.flipped ? 8 - y : y;
    const int centreX = 144 + 64 * sx;
    const int centreY = 44 + 64 * sy;
    // The first empty slot is taken; when every slot is busy the effect is dropped.
    for (auto& slot : board.effects) {
        if (slot) continue;
        if (type == 1) {
            slot = std::make_unique<Effect_SetAndMove>(centreX, centreY, board.effectImage1);
        } else {
            slot = std::make_unique<Effect_Change>(centreX, centreY, board.effectImage2,
                                                   sounds.change);
        }
        return;
    }
}

void advanceEffects(MatchBoard& board) {
    for (auto& slot : board.effects) {
        if (slot && !slot->update()) slot.reset();
    }
}

void runEffects(MatchBoard& board) {
    const long now = platform::ticks();
    // Advances one step per tick passed since the last run, and one on the first run; a second run
    // in the same tick advances nothing.
    const long steps = board.effectsTick ? now - *board.effectsTick : 1;
    board.effectsTick = now;
    bool running = false;
    // Catch-up is capped at effectLifetime, because that many steps end any effect.
    for (long i = 0; i < std::min<long>(steps, effectLifetime); ++i) advanceEffects(board);
    for (const auto& slot : board.effects) running = running || slot != nullptr;
    // Another frame is asked for while any effect lives, so the animation goes on without input.
    if (running) platform::requestFrame();
}

void drawEffects(const MatchBoard& board) {
    for (const auto& slot : board.effects) {
        if (slot) slot->draw();
    }
}

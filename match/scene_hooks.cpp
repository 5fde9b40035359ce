/*
 * Connects the match's hooks to the scene's dialogs, notices, sounds and effects. Every call uses
 * the given interface sounds, or silentSounds() while none are set. Effects start only once both
 * the board and the settings are set.
 */
#include "match/scene_hooks.h"

#include "match/core/match_board.h"
#include "match/dialog_nari.h"
#include "match/dialog_promotion.h"
#include "match/effects.h"
#include "platform/platform.h"
#include "ui/dialog.h"

namespace {

// Gives the scene's sounds when they are set and the silent set otherwise.
const InterfaceSounds& soundsOr(const InterfaceSounds* sounds) {
    return sounds ? *sounds : silentSounds();
}

}  // namespace

int SceneHooks::askNari() {
    Dialog_Nari dialog(soundsOr(sounds));
    return runDialog(dialog);
}

int SceneHooks::askPromotion() {
    Dialog_Promotion dialog(soundsOr(sounds));
    return runDialog(dialog);
}

void SceneHooks::showNotice(const std::string& text) {
    // The notice is recorded before it is shown.
    lastNotice = text;
    ::showNotice(soundsOr(sounds), text);
}

void SceneHooks::playDecide() {
    platform::playSound(soundsOr(sounds).decide);
}

void SceneHooks::spawnEffect(int x, int y, int type) {
    if (board && settings) spawnMatchEffect(*board, x, y, type, *settings, soundsOr(sounds));
}

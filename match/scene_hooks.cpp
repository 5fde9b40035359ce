#include "match/scene_hooks.h"

#include "app/globals.h"
#include "match/core/match_board.h"
#include "match/dialog_nari.h"
#include "match/dialog_promotion.h"
#include "match/effects.h"
#include "platform/platform.h"
#include "ui/dialog.h"

int SceneHooks::askNari() {
    Dialog_Nari dialog;
    return runDialog(dialog);
}

int SceneHooks::askPromotion() {
    Dialog_Promotion dialog;
    return runDialog(dialog);
}

void SceneHooks::showNotice(const std::string& text) {
    lastNotice = text;
    ::showNotice(text);
}

void SceneHooks::playDecide() { platform::playSound(soundDecide); }

void SceneHooks::spawnEffect(int x, int y, int type) {
    if (board) spawnMatchEffect(*board, x, y, type);
}

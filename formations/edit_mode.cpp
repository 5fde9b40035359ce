#include "formations/edit_mode.h"

#include "ui/dialog.h"
#include "platform/language.h"

EditMode::EditMode(const Settings& settings, const InterfaceSounds& sounds_) : sounds(sounds_) {
    mouse.sounds = &sounds;
    chooser.sounds = &sounds;
    board = std::make_unique<EditBoard>(mouse, settings);
    openButton = makePictureButton(&mouse, 0, 472, 112, 56, images.load("data/image/open.png"));
    saveButton = makePictureButton(&mouse, 0, 536, 112, 56, images.load("data/image/save.png"));
    initButton = makePictureButton(&mouse, 688, 472, 112, 56, images.load("data/image/init.png"));
    titleButton = makePictureButton(&mouse, 688, 536, 112, 56, images.load("data/image/title.png"));
    setDescription(openButton, tr("ファイルを読み込みます"));
    setDescription(saveButton, tr("現在の盤上データをファイルに保存します"));
    setDescription(initButton, tr("盤上を初期化します"));
    setDescription(titleButton, tr("タイトル画面に戻ります"));
    setKey(openButton, platform::letterKey('o'), "O");
    setKey(saveButton, platform::letterKey('s'), "S");
    setKey(initButton, platform::letterKey('c'), "C");
    // T as in the match, and Escape as the way back everywhere else.
    setKey(titleButton, platform::KeyEscape | platform::letterKey('t'), "Esc");
}

void EditMode::update() {
    updateMouse(mouse);
    // Opening, saving or clearing keeps the piece in hand, so it can be placed again after.
    const bool onTool =
        isOver(openButton) || isOver(saveButton) || isOver(initButton) || isOver(titleButton);
    board->input(onTool);
    updateButton(openButton);
    updateButton(saveButton);
    updateButton(initButton);
    updateButton(titleButton);

    if (openButton.clicked &&
        mayDiscard(N_("盤面に保存していない変更があります。破棄してファイルを開きますか？"))) {
        std::string path;
        if (chooseFileToOpen(chooser, path)) {
            const std::string why = formationReadNotice(board->open(path));
            if (!why.empty()) {
                lastNotice = why;
                draw();
                showNotice(sounds, lastNotice);
            }
        }
    }
    if (saveButton.clicked) {
        std::string path;
        if (chooseFileToSave(chooser, path)) {
            // The file is written whole or not at all, so a failure leaves any older file of
            // that name as it was; the player must not think the formation is kept.
            std::string error;
            const bool saved = board->save(path, &error);
            lastNotice = tr(saved ? N_("保存しました") : N_("保存に失敗しました"));
            if (!saved) platform::debugText(error);
            // The notice is drawn over the last picture: show it over the editor, not over
            // the file dialog that has just closed.
            draw();
            showNotice(sounds, lastNotice);
        }
    }
    if (initButton.clicked) {
        const char* question =
            board->modified() ? N_("盤面に保存していない変更があります。破棄して初期化しますか？")
                              : N_("盤を初期化しますか？");
        lastQuestion = tr(question);
        if (askYesOrNo(sounds, lastQuestion) == 1) board->clear();
    }
    if (titleButton.clicked && askYesOrNo(sounds, tr("タイトルに戻りますか？")) == 1) {
        goTo(Route::Title);
    }
}

bool EditMode::mayDiscard(const char* question) {
    if (!board->modified()) return true;
    lastQuestion = tr(question);
    return askYesOrNo(sounds, lastQuestion) == 1;
}

void EditMode::draw() {
    platform::clearScreen();
    board->draw();
    drawButton(openButton);
    drawButton(saveButton);
    drawButton(initButton);
    drawButton(titleButton);
}

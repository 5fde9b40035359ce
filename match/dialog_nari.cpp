/*
 * Sets up the yes/no dialog with the shogi promotion question and its answers.
 */
#include "match/dialog_nari.h"
#include "platform/language.h"

Dialog_Nari::Dialog_Nari(const InterfaceSounds& sounds)
    : Dialog_YesOrNo(sounds, 240, 140, 320, 256, tr("成りますか？"), tr("成る"), tr("成らない")) {}

#include "match/dialog_nari.h"

Dialog_Nari::Dialog_Nari(const InterfaceSounds& sounds)
    : Dialog_YesOrNo(sounds, 240, 140, 320, 256, "成りますか？", "成る", "成らない") {}

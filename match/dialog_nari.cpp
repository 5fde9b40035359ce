#include "match/dialog_nari.h"

Dialog_Nari::Dialog_Nari() : Dialog_YesOrNo(240, 140, 320, 256, "成りますか？", "成る", "成らない") {}

#include "pages/PhasingTexts.h"
/* {L"Ad ogni start", L"At every start", L"À chaque démarrage", L"每次启动时"} */
const LangText4 kPhasingModes[2] = {
    kPhasingFirstStart,
    {{L"Ad ogni start", L"At every start", L"À chaque démarrage", L"每次启动时"}},
};
const wchar_t* const kUnits[3] = {L"mm", L"giri", L"gradi"};
const wchar_t* const kDashes[4] = {L"-----", L"-----", L"-----", L"-----"};

#include "pages/PhasingTexts.h"
// {L"Al primo start", L"At the first start", L"Au premier démarrage", L"首次启动时"}
const LangText4 kFirst = kPhasingFirstStart;
const wchar_t* const kUnits[3] = {L"mm", L"giri", L"gradi"};
const wchar_t* const kDashes[4] = {L"-----", L"-----", L"-----", L"-----"};

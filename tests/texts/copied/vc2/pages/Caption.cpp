/*
 * Spells out a four-language caption with the same strings as kPhasingFirstStart.
 */
#include "pages/PhasingTexts.h"
const LangText4 kFirst = {{L"Al primo start", L"At the first start", L"Au premier démarrage", L"首次启动时"}};

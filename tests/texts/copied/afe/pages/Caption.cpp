#include "pages/PhasingTexts.h"
// The shared text used by name is no copy.
const LangText4 kFirst = kPhasingFirstStart;

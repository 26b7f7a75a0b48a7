#include "pages/PhasingTexts.h"
// ROW(1, u"Power on", u"Power on", u"Mise sous tension", u"上电")
const Row kRows[] = {
    ROW(1, kPhasingFirstStart, 90),
};
const char16_t* const kUnits[3] = {u"mm", u"giri", u"gradi"};
const char16_t* const kDashes[4] = {u"---", u"---", u"---", u"---"};

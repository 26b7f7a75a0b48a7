// A row of eight UTF-16 literals: a long name and a short name.
#define ROW(flags, it, en, fr, zh, sit, sen, sfr, szh, width) {flags, {it, en, fr, zh}, {sit, sen, sfr, szh}, width}
const Row kRows[] = {
    ROW(1, u"Power on", u"Power on", u"Mise sous tension", u"上电", u"Power", u"Power", u"Puissance", u"上电", 90),
};
const Name kStop = {U"Arresto", U"Stop", U"Arrêt", U"停止"};

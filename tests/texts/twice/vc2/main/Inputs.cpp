const Row kRows[] = {
    ROW(0x1FFFF, u"Power on", u"Power on", u"Mise sous tension", u"上电",
        u"Power", u"Power", u"Puissance", u"上电", 90, kOrange),
};
// The same text written wide in this line is the same text.
const LangText4 kStop = {{L"Arresto", L"Stop", L"Arrêt", L"停止"}};

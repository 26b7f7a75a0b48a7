// Holds two four-language captions; the adjacent literals join into "Al primo start".
const LangText4 kPhasingModes[2] = {
    {{L"Al primo "
      L"start",
      L"At the first start", L"Au premier démarrage", L"首次启动时"}},
    {{L"Ad ogni start", L"At every start", L"À chaque démarrage", L"每次启动时"}},
};
const wchar_t* const kUnits[3] = {L"mm", L"giri", L"gradi"};

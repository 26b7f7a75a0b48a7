// "Al primo start" is said in a comment only: comments are not texts.
const LangText4 kFirst = {{L"Al primo start", L"At the first start", L"Au premier démarrage", L"首次启动时"}};
const wchar_t* const kUnits[3] = {L"mm", L"giri", L"gradi"};

// Another shared unit saying the same text serves every line as well.
inline constexpr LangText4 kFirstStart = {{L"Al primo start", L"At the first start", L"Au premier démarrage", L"首次启动时"}};

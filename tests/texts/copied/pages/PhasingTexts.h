// "Al primo start": said here for every line.
inline constexpr LangText4 kPhasingFirstStart = {
    {L"Al primo start", L"At the first start", L"Au premier démarrage", L"首次启动时"}};

// Holds one caption in four languages as wide literals, Italian first.
const LangText4 kStart = {{L"Avvio", L"Start", L"Démarrage", L"启动"}};

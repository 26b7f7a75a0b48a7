// Holds one caption in four languages as UTF-8 literals, Italian first.
const char8_t* const kStart[4] = {u8"Avvio", u8"Start", u8"Démarrage", u8"启动"};

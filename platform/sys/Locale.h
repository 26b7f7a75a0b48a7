#pragma once
#include <cstdint>

// Windows-style language id of the system locale (LC_ALL, LC_MESSAGES,
// LANG): Italian 1040, English 1033, French 1036, Chinese 2052; other
// languages 1033.
uint16_t GetSystemDefaultLangID();

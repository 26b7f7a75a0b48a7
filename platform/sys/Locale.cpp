/*
 * The first non-empty variable decides alone, by its first two letters: LC_ALL=de_DE gives 1033
 * even when LANG is it_IT.
 */
#include "platform/sys/Locale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

uint16_t GetSystemDefaultLangID() {
  const char* v = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* e = std::getenv(name);
    if (e && *e) { v = e; break; }
  }
  if (!v) return 1033;
  if (std::strncmp(v, "it", 2) == 0) return 1040;
  if (std::strncmp(v, "fr", 2) == 0) return 1036;
  if (std::strncmp(v, "zh", 2) == 0) return 2052;
  return 1033;
}

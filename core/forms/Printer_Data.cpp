#include "core/forms/Printer_Data.h"

uint32_t PrintRangeNumber(const UnicodeString& text) {
  if (text.empty() || text.size() > 9) return 0;
  uint32_t v = 0;
  for (wchar_t ch : text) {
    if (ch < L'0' || ch > L'9') return 0;
    v = v * 10 + static_cast<uint32_t>(ch - L'0');
  }
  return v;
}

bool PrintRangeValid(uint32_t start, uint32_t end, uint32_t pageCount) {
  return !(start > end || start > pageCount || start < 1 || end > pageCount || end < 1);
}

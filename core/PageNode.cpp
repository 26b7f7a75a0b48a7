/*
 * Picks a page's caption by language and reaches a product line's two current-page entries through
 * the line's global record.
 */
#include "core/PageNode.h"

#include "core/Globvar.h"

const wchar_t* PageCaption(const PageNode& n, unsigned language) {
  if (!n.Captions || language > 3) return L"";
  const wchar_t* s = n.Captions[language];
  return s ? s : L"";
}

namespace {
const PageNode** LineTable(uint8_t deviceType) {
  const LineGlobals* line = LineGlobalsOf(deviceType);
  return line ? line->CurrentPageNode : nullptr;
}
}  // namespace

const PageNode** CurrentPageNodeEntry(uint8_t deviceType, uint8_t view) {
  const PageNode** t = LineTable(deviceType);
  // Points into the line's own table, so writing through it changes the current page.
  return t && view < 2 ? &t[view] : nullptr;
}

void ResetCurrentPageNodes(uint8_t deviceType) {
  if (const PageNode** t = LineTable(deviceType)) t[0] = t[1] = nullptr;
}

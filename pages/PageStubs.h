// Pages not built yet, for every line: a stub unit shows the caption of its
// tree node in a page frame of the usual layout (outer panel Panel_frm,
// title group box), in both views, with a "not available yet" note, and
// follows the language. The line keeps the table of its stub units (names,
// instance slots, its CurrentPageNode entries) and defines each unit's six
// callbacks with PAGE_STUB_CALLBACKS; the work is done here once.
//
//   TPageStubFrame* g_slots[kStubCount][2] = {};
//   const PageStubSet kSet{kStubNames, kStubCount, g_currentPageNode, g_slots};
//   PAGE_STUB_CALLBACKS(frm_limiti, kSet, kStub_frm_limiti)
//
// User-interface thread only.
#pragma once
#include <cstdint>

#include "core/PageNode.h"

class TWinControl;
class TPageStubFrame;

struct PageStubSet {
  const char* const* Names;               // unit names, Count entries
  unsigned Count;
  const PageNode* const* CurrentPageNode;  // the line's two entries (views 0 and 1)
  TPageStubFrame* (*Slots)[2];             // Count instance pairs, null while absent
};

// The six callbacks of stub `index` of the set.
void PageStubCreate(const PageStubSet& set, unsigned index, uint8_t view, TWinControl* host);
uint8_t PageStubDestroy(const PageStubSet& set, unsigned index, uint8_t view);
void PageStubTexts(const PageStubSet& set, unsigned index, uint8_t view);
void PageStubSize(const PageStubSet& set, unsigned index, uint8_t view, PageSizeInfo* info);

// The instance the stub named `unit` shows in a view (null when none or no
// such stub) and the caption it shows ("" without an instance).
TWinControl* PageStubInstance(const PageStubSet& set, const char* unit, uint8_t view);
const wchar_t* PageStubCaption(const PageStubSet& set, const char* unit, uint8_t view);

// Defines the six callbacks of a stub unit (in the global namespace).
#define PAGE_STUB_CALLBACKS(unit, set, index)                                                  \
  namespace unit {                                                                             \
  void PageCreate(uint8_t view, TWinControl* host) { PageStubCreate(set, index, view, host); } \
  uint8_t PageDestroy(uint8_t view) { return PageStubDestroy(set, index, view); }              \
  void PageLoad(uint8_t) {}                                                                    \
  void PageTexts(uint8_t view) { PageStubTexts(set, index, view); }                            \
  void PageState(uint16_t) {}                                                                  \
  void PageSize(uint8_t view, PageSizeInfo* info) { PageStubSize(set, index, view, info); }    \
  }

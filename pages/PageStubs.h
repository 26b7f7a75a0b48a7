// Pages not built yet, for every line: a stub unit shows the caption of its
// tree node in a page frame of the usual layout (outer panel Panel_frm,
// title group box), in both views, with a "not available yet" note, and
// follows the language. The line keeps the table of its stub units (names,
// instance slots, its CurrentPageNode entries) and defines each unit's six
// callbacks with PAGE_STUB_CALLBACKS; the work is done here once. A line
// whose stub units stand in an X-macro list (STUB(unit) entries) makes the
// whole table and the callbacks of its stub units with one line:
//
//   PAGE_STUB_TABLE(LINE_PAGE_STUBS, g_line.CurrentPageNode)
//
// which defines, in an unnamed namespace, kStubCount and the set
// kPageStubSet for the line's own look-ups.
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

// The stub table of a line's X-macro list of stub units `STUBS` (in list
// order) and the callbacks of each stub unit.
#define PAGE_STUB_ENUM(unit) kStub_##unit,
#define PAGE_STUB_NAME(unit) #unit,
#define PAGE_STUB_DEFINE(unit) PAGE_STUB_CALLBACKS(unit, kPageStubSet, kStub_##unit)
#define PAGE_STUB_TABLE(STUBS, currentPageNode)                                           \
  namespace {                                                                             \
  enum StubIndex : unsigned { STUBS(PAGE_STUB_ENUM) kStubCount };                         \
  const char* const kStubNames[kStubCount] = {STUBS(PAGE_STUB_NAME)};                     \
  TPageStubFrame* g_stubSlots[kStubCount][2] = {};                                        \
  const PageStubSet kPageStubSet{kStubNames, kStubCount, (currentPageNode), g_stubSlots}; \
  }                                                                                       \
  STUBS(PAGE_STUB_DEFINE)

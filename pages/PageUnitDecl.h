// The six page callbacks of a page unit, as every line's page-unit table
// declares them and hands them to its page tree.
//
// A line's table (its PageUnits.h) names its
// units in an X-macro list and declares each with PAGE_UNIT_DECLARE; its
// tree takes a unit's callbacks in PageNode slot order with PAGE_UNIT_FNS.
// Declarations only: no state, no thread rules.
#pragma once
#include <cstdint>

#include "core/PageNode.h"

class TWinControl;

#define PAGE_UNIT_DECLARE(unit)                     \
  namespace unit {                                  \
  void PageCreate(uint8_t view, TWinControl* host); \
  uint8_t PageDestroy(uint8_t view);                \
  void PageLoad(uint8_t view);                      \
  void PageTexts(uint8_t view);                     \
  void PageState(uint16_t rights);                  \
  void PageSize(uint8_t view, PageSizeInfo* info);  \
  }

// The six callbacks of a unit in PageNode slot order.
#define PAGE_UNIT_FNS(unit) \
  &unit::PageCreate, &unit::PageDestroy, &unit::PageLoad, &unit::PageTexts, &unit::PageState, &unit::PageSize

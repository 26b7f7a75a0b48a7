// The six page callbacks of a page unit, as the units declare them and the
// page trees take them.
//
// Every page unit keeps its callbacks in a namespace named after the unit
// (the line's prefix and the page name of its frame class, e.g. a frame
// class T<Line>Frame_fan_ctrl -> <Line>frm_fan_ctrl). A page header declares its own unit
// (PAGE_UNIT_ACCESS does it with the accessors); a tree's row declares the
// unit it names (pages/PageTreeRows.h), so no list of every unit is kept.
// A unit that no library defines fails at link time, naming the unit.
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

// The page callbacks of the two VC1 control type pages (I/O control and
// Modbus control) around their units: the diagram is drawn once when the
// unit creates a page (DiagramReady stays false meanwhile), the hand
// cursor the diagram sets goes with the page, and the page's size leaves
// the caller's mode as it was. User-interface thread only.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1ControlTypeFrame.h"

void Vc1ControlTypePageCreate(PageUnit& unit, uint8_t view, TWinControl* host);
uint8_t Vc1ControlTypePageDestroy(PageUnit& unit, uint8_t view);
void Vc1ControlTypePageSize(PageUnit& unit, uint8_t view, PageSizeInfo* info);

// The unit's accessor and its six callbacks (namespace named after the
// unit, as PAGE_UNIT_DECLARE declares them).
#define VC1_CONTROL_TYPE_CALLBACKS(ns, unitObject)                                                       \
  namespace ns {                                                                                         \
  PageUnit& Unit() { return unitObject; }                                                             \
  void PageCreate(uint8_t view, TWinControl* host) { Vc1ControlTypePageCreate(unitObject, view, host); } \
  uint8_t PageDestroy(uint8_t view) { return Vc1ControlTypePageDestroy(unitObject, view); }              \
  void PageLoad(uint8_t view) { (unitObject).PageLoad(view); }                                           \
  void PageTexts(uint8_t view) { (unitObject).PageTexts(view); }                                         \
  void PageState(uint16_t rights) { (unitObject).PageState(rights); }                                    \
  void PageSize(uint8_t view, PageSizeInfo* info) { Vc1ControlTypePageSize(unitObject, view, info); }    \
  }

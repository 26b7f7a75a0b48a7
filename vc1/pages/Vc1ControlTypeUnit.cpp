#include "vc1/pages/Vc1ControlTypeUnit.h"

#include "platform/ui/Forms.h"

void Vc1ControlTypePageCreate(PageUnit& unit, uint8_t view, TWinControl* host) {
  if (auto* f = PageInstance<TVC1ControlTypeFrame>(unit, view)) f->DiagramReady = false;
  unit.PageCreate(view, host);
  if (auto* f = PageInstance<TVC1ControlTypeFrame>(unit, view)) f->DiagramReady = true;
}

uint8_t Vc1ControlTypePageDestroy(PageUnit& unit, uint8_t view) {
  const uint8_t r = unit.PageDestroy(view);
  // The diagram sets the hand cursor over a block.
  if (Screen) Screen->Cursor = crDefault;
  return r;
}

void Vc1ControlTypePageSize(PageUnit& unit, uint8_t view, PageSizeInfo* info) {
  if (!info) return;
  // The frame's own height and width; the mode stays as the caller set it.
  const int32_t mode = info->Mode;
  unit.PageSize(view, info);
  info->Mode = mode;
}

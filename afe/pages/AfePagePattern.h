// The AFE pages follow the page pattern every line shares (pages/PagePattern.h)
// on the AFE line's records: their frames, watch lists and object reads name
// kAfePageLine, so that the editors write with AfeSendVar, the lists read
// with AfeReadList and the objects with AfeReadObject into the AFE read-back
// copy, and the refresh takes the AFE image lock. Fields are named by the
// AFE dictionary (AfeFields::k...).
//
//   class TAfeFrame_resistenza_fren : public TAfePageFrame { ... };  // as any page
//   AfeWatchList g_watch{AfeImg(AfeFields::kBrakingResistor), ...};
//   AfePageUnit g_unit{"Afefrm_resistenza_fren", MakePageFrame<TAfeFrame_resistenza_fren>, {&g_watch}};
//   AFE_PAGE_CALLBACKS(Afefrm_resistenza_fren, g_unit)
//
// and the unit leaves AFE_PAGE_STUBS (AfePageUnits.h) if it stood there.
#pragma once
#include <initializer_list>

#include "afe/pages/AfePageUnits.h"
#include "dict/AfeFields.h"
#include "pages/PagePattern.h"

// A page frame on the AFE records.
class TAfePageFrame : public TPageFrame {
 public:
  TAfePageFrame(TComponent* owner, uint8_t view, int width, int height)
      : TPageFrame(owner, view, width, height, kAfePageLine) {}
};

// A watch list of AFE fields.
class AfeWatchList : public PageWatchList {
 public:
  AfeWatchList(std::initializer_list<PageWatchField> fields) : PageWatchList(kAfePageLine, fields) {}
};
inline PageWatchField AfeImg(const DictImageField& f) { return PageImg(f); }
inline PageWatchField AfeLive(const DictLiveField& f) { return PageLive(f); }

// An object read of the AFE image.
class AfeObjectRead : public PageObjectRead {
 public:
  AfeObjectRead(const DictImageField& f, uint16_t length) : PageObjectRead(kAfePageLine, f, length) {}
};

// The unit is the same on every line: it works on its frames' line.
using AfePageUnit = PageUnit;


#define AFE_PAGE_CALLBACKS(ns, unitObject) PAGE_UNIT_CALLBACKS(ns, unitObject)

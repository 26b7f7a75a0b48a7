// The AFE pages follow the page pattern both lines share (pages/PagePattern.h)
// on the AFE line's records: their frames, watch lists and object reads name
// kAfePageLine, so that the editors write with AfeSendVar, the lists read
// with AfeReadList and the objects with AfeReadObject into the AFE read-back
// copy, and the refresh takes the AFE image lock. Fields are named by the
// AFE dictionary (AfeFields::k...).
//
//   class TAfeFrame_resistenza_fren : public TAfePageFrame { ... };  // as a VC2 page
//   AfeWatchList g_watch{AfeImg(AfeFields::kBrakingResistor), ...};
//   AfePageUnit g_unit{"Afefrm_resistenza_fren", AfeMakeFrame<TAfeFrame_resistenza_fren>, {&g_watch}};
//   AFE_PAGE_CALLBACKS(Afefrm_resistenza_fren, g_unit)
//
// and STUB(Afefrm_resistenza_fren) becomes BUILT(...) in AfePageUnits.h.
#pragma once
#include <initializer_list>

#include "afe/pages/AfePageUnits.h"
#include "dict/AfeFields.h"
#include "pages/PagePattern.h"

// A page frame on the AFE records.
class TAfePageFrame : public TVC2PageFrame {
 public:
  TAfePageFrame(TComponent* owner, uint8_t view, int width, int height)
      : TVC2PageFrame(owner, view, width, height, kAfePageLine) {}
};

// A watch list of AFE fields.
class AfeWatchList : public Vc2WatchList {
 public:
  AfeWatchList(std::initializer_list<Vc2WatchField> fields) : Vc2WatchList(kAfePageLine, fields) {}
};
inline Vc2WatchField AfeImg(const DictImageField& f) { return Vc2Img(f); }
inline Vc2WatchField AfeLive(const DictLiveField& f) { return Vc2Live(f); }

// An object read of the AFE image.
class AfeObjectRead : public Vc2ObjectRead {
 public:
  AfeObjectRead(const DictImageField& f, uint16_t length) : Vc2ObjectRead(kAfePageLine, f, length) {}
};

// The unit is the same on both lines: it works on its frames' line.
using AfePageUnit = Vc2PageUnit;

template <class F>
TVC2PageFrame* AfeMakeFrame(TComponent* owner, uint8_t view) {
  return new F(owner, view);
}

#define AFE_PAGE_CALLBACKS(ns, unitObject) VC2_PAGE_CALLBACKS(ns, unitObject)

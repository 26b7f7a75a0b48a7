#include "vc1/pages/Vc1PagePattern.h"

#include <mutex>

#include "core/Globvar.h"
#include "links/serial/sercom.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"

namespace {

uint16_t ControlTypeNow() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return Vc1ControlType(_VC1.DriveImage[0]);
}

void Vc1PageSend(const void* field) {
  CountPageSend();
  Vc1SendVar(field);
}

// The VC1 dictionary goes on past a field it does not hold (its message);
// such an item keeps no index, so it is left out of the read rather than
// asked for under index 0.
uint16_t Vc1PageResolve(WatchItem* items, uint16_t count) {
  Vc1ResolveWatchList(items, count);
  for (uint16_t i = 0; i < count; ++i)
    if (items[i].attr == 0) items[i].route = kWatchLeftOut;
  return count;
}

// Only a pair the drive is asked for by its registers is polled as both;
// one read by its image bytes comes as one 4-byte number (polled as two,
// the first register's read would take all four bytes into the upper half).
bool Vc1PageRegisterPair(const void* field) {
  const Vc1VarDescriptor* d = Vc1FindVarDescriptor(ControlTypeNow(), field).Row();
  return d && d->PairRole() == 1 && (d->src == kKeyGiven || d->src == kKeyUser);
}

int Vc1PageReadList(const WatchItem* items, uint16_t count, uint8_t) { return Vc1ReadList(items, count) ? 1 : 0; }

// The route the serial link's write takes (Vc1WriteVar).
bool Vc1PageReaches(const void* field) {
  uint32_t offset = 0, length = 0;
  return !Vc1Hooks().WriteRoute || Vc1Hooks().WriteRoute(field, offset, length) != DevWriteRoute::None;
}

}  // namespace

PageRefreshGate Vc1CurrentRefreshGate() {
  PageRefreshGate g;
  const uint8_t f0 = _VC1.Link.LinkFlags[0].load();
  const uint8_t f1 = _VC1.Link.LinkFlags[1].load();
  g.linkNormal = (f0 & VC1_LF0_LINKED) && (f1 & VC1_LF1_READ_LISTS);
  g.params = g.linkNormal && (_VC1.EditRightsWord & 0x08) == 0 && ControlTypeNow() != 0;
  return g;
}

// Constant-initialised, so that static watch lists of any unit may use it
// while the program starts. The VC1 line has no object reads; its live
// block is _VC1.Bus, the drive objects outside the image, which the
// dictionaries name like image fields (a polled one followed by its
// read-back cell).
constinit const PageLine kVc1PageLine{"VC1",
                                      [](unsigned i) -> uint8_t* { return _VC1.DriveImage[i]; },
                                      []() -> std::mutex& { return _VC1.ImageLock; },
                                      []() -> uint8_t* { return reinterpret_cast<uint8_t*>(&_VC1.Bus); },
                                      static_cast<uint32_t>(sizeof(Vc1BusObjects)),
                                      &Vc1PageReadList,
                                      [](const WatchItem*, uint8_t) -> int { return 1; },
                                      &Vc1ForgetReadsOf,
                                      &Vc1ReadListOutstanding,
                                      []() { return false; },
                                      [](const WatchItem*, void*, uint16_t) { return false; },
                                      &Vc1RequestBlock,
                                      &Vc1PageSend,
                                      false,
                                      static_cast<uint32_t>(kVc1ImageSize),
                                      100,
                                      &Vc1PageResolve,
                                      &ControlTypeNow,
                                      &Vc1PageRegisterPair,
                                      &Vc1CurrentRefreshGate,
                                      []() -> uint16_t { return _VC1.EditRightsWord; },
                                      &Vc1PageReaches};

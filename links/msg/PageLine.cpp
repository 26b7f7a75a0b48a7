#include "links/msg/PageLine.h"

#include "core/AfeLiveValues.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/VarDescriptor.h"
#include "core/Vc2LiveValues.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/Comxline.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "links/msg/PnIdentity.h"

namespace {

// Writes queued by the pages' editors and handlers.
uint32_t g_pageSends = 0;

void Vc2PageSend(const void* field) {
  CountPageSend();
  DrvSendVar(field);
}

void AfePageSend(const void* field) {
  CountPageSend();
  AfeSendVar(field);
}

// The shared dictionary of the VC2 and AFE lines stops at the first field
// it does not hold (its warning); only the items before it are read.
uint16_t DevResolveCounted(WatchItem* items, uint16_t count) {
  DevResolveWatchList(items, count);
  uint16_t n = 0;
  while (n < count && VarSize(items[n].attr) != 0) ++n;
  return n;
}

uint16_t DevActiveBus() { return DevHost().activeControlSource ? DevHost().activeControlSource() : 0; }

// Normal communication; parameters only besides while the tool is not
// commanding the drive (BusControlState bit 4 clear) and the live control
// source is a fieldbus.
PageRefreshGate DevPageGate() {
  PageRefreshGate g;
  g.linkNormal = LinkFlagTest(1, LF1_NORMAL_COM);
  g.params = g.linkNormal && (_VxCm.BusControlState & 0x10) == 0 && _VxCm._DrvAfeCm.ControlSource[0] != kBusIo;
  return g;
}

uint16_t DevPageRights() { return _VxCm.EditRightsWord; }

bool DevPageReaches(const void* field) { return ComxWriteReaches(field, DrvActiveControlSource()); }

}  // namespace

uint32_t PageSendCount() { return g_pageSends; }

void CountPageSend() { ++g_pageSends; }

// ---- the lines ----------------------------------------------------------------------

namespace {

// The page line of a drive on the shared message layer: its reads go
// through `Line`, its editors' writes through `Send`; the image, lock and
// live block are the drive record's.
template <const ComxLine& (*Line)(), void (*Send)(const void*)>
constexpr PageLine DevPageLine(const char* name, uint8_t* (*image)(unsigned), std::mutex& (*lock)(),
                               uint8_t* (*liveBytes)(), uint32_t liveSize, bool honourReadOnly, uint32_t pnShownAt,
                               uint32_t pnReceivedAt) {
  return {name,
          image,
          lock,
          liveBytes,
          liveSize,
          [](const WatchItem* items, uint16_t count, uint8_t mode) { return ComxReadList(Line(), items, count, mode); },
          [](const WatchItem* item, uint8_t mode) { return ComxReadObject(Line(), item, mode); },
          [](const WatchItem* items, uint16_t count) { ComxForgetReadsOf(Line(), items, count); },
          [] { return ComxReadListOutstanding(Line()); },
          [] { return ComxObjectReadOutstanding(Line()); },
          [](const WatchItem* item, void* out, uint16_t length) { return ComxTakeObject(Line(), item, out, length); },
          &DrvRequestBlock,
          Send,
          honourReadOnly,
          static_cast<uint32_t>(kDriveImageSize),
          50,
          &DevResolveCounted,
          &DevActiveBus,
          nullptr,
          &DevPageGate,
          &DevPageRights,
          &DevPageReaches,
          pnShownAt,
          pnReceivedAt};
}

// The Profinet identity block lies whole in each line's live block.
static_assert(kVc2LivePnComDat + kPnIdentityBytes <= kVc2LiveExtraBytes, "the shown block lies in the extra part");
static_assert(kVc2LivePnComDatReceived + kPnIdentityBytes <= sizeof(Vc2LiveValues));
static_assert(kAfeLiveNetStation + kPnIdentityBytes <= kAfeLiveNetStationReceived, "the AFE copies do not overlap");
static_assert(kAfeLiveNetStationReceived + kPnIdentityBytes <= sizeof(AfeLiveValues));

}  // namespace

// Constant-initialised, so that static watch lists and object reads of any
// unit may use them while the program starts.
constinit const PageLine kVc2PageLine = DevPageLine<&Vc2Line, &Vc2PageSend>(
    "VC2", [](unsigned i) -> uint8_t* { return _VC2.DriveImage[i]; }, []() -> std::mutex& { return _VC2.ImageLock; },
    []() -> uint8_t* { return _VC2.Live.Bytes; }, static_cast<uint32_t>(sizeof(_VC2.Live.Bytes)), false,
    kVc2LivePnComDat, kVc2LivePnComDatReceived);
constinit const PageLine kAfePageLine = DevPageLine<&AfeLine, &AfePageSend>(
    "AFE", [](unsigned i) -> uint8_t* { return _AFE.DriveImage[i]; }, []() -> std::mutex& { return _AFE.ImageLock; },
    []() -> uint8_t* { return _AFE.Live.Bytes; }, static_cast<uint32_t>(sizeof(_AFE.Live.Bytes)), true,
    kAfeLiveNetStation, kAfeLiveNetStationReceived);

uint16_t PageControlSource(uint8_t view) {
  return view < 2 ? _VxCm._DrvAfeCm.ControlSource[view] : static_cast<uint16_t>(0xFFFF);
}

void PageSayNotSent() { ComxShowNoAddressNotice(); }

void PageStartNotices() { ComxResetNoAddressNotice(); }

const LangText4& PageNoKeyHint() { return kComxNoDriveKeyHint; }

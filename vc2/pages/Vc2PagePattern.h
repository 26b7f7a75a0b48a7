// The VC2 pages follow the page pattern every line shares
// (pages/PagePattern.h) on the VC2 line's records: a watch list or object
// read a VC2 page makes is on kVc2PageLine unless it names another line,
// so that the editors write with DrvSendVar, the lists read with
// DrvReadList and the objects with DrvReadObject into the VC2 read-back
// copy, and the refresh takes _VC2.ImageLock. A VC2 frame names the line
// to the shared frame (TPageFrame(owner, view, width, height,
// kVc2PageLine)). Fields are named by the VC2 dictionary (Vc2Fields::k...).
//
//   class TVC2Frame_fan_ctrl : public TPageFrame { ... };
//   Vc2WatchList g_watch{PageImg(Vc2Fields::kTemperatureEnablesFan), ...};
//   PageUnit g_unit{"Vc2frm_fan_ctrl", MakePageFrame<TVC2Frame_fan_ctrl>, {&g_watch}};
//   PAGE_UNIT_CALLBACKS(Vc2frm_fan_ctrl, g_unit)
//
// and the unit leaves VC2_PAGE_STUBS (Vc2PageUnits.h) if it stood there.
// User-interface thread only.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/Globvar.h"
#include "dict/Vc2Fields.h"
#include "pages/PagePattern.h"
#include "vc2/pages/Vc2PageRequests.h"

// A watch list of VC2 fields (or of the line it names).
class Vc2WatchList : public PageWatchList {
 public:
  using PageWatchList::PageWatchList;
  Vc2WatchList(std::initializer_list<PageWatchField> fields) : PageWatchList(kVc2PageLine, fields) {}
  explicit Vc2WatchList(std::vector<PageWatchField> fields) : PageWatchList(kVc2PageLine, std::move(fields)) {}
  // A list a shared unit made for the line.
  Vc2WatchList(PageWatchList&& list) : PageWatchList(std::move(list)) {}
};

// The VC2 DriveImage of view 0 or 1 (null otherwise).
inline uint8_t* Vc2PageImage(uint8_t view) { return view < 2 ? _VC2.DriveImage[view] : nullptr; }

// The gate of the VC2 line as the globals give it now (kVc2PageLine's):
// normal communication; parameters only besides while the tool is not
// commanding the drive (BusControlState bit 4 clear) and the live control
// source is a fieldbus.
inline PageRefreshGate Vc2CurrentRefreshGate() { return kVc2PageLine.gate(); }

// The VC2 line's write of a field, counted as a write of the pages (the
// send callback of an editor or handler outside a frame).
inline void Vc2SendField(const void* field) { kVc2PageLine.send(field); }

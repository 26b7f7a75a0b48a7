/*
 * Binds the VC2 and AFE lines to the common PageLine form, so that page code can work on either
 * without naming it. Each record holds small functions that reach the line's images, lock and live
 * block, plus pointers to its link's read and write builders. Page writes go through a wrapper
 * that counts them before passing the field to the link. Both wrappers share one counter.
 */
#include "links/PageLine.h"

#include "core/Globvar.h"
#include "links/Afecomxtx.h"
#include "links/Drvcomxtx.h"

namespace {

// Writes queued by the pages' editors and handlers.
uint32_t g_pageSends = 0;

// Only writes sent through the record are counted; a direct call of DrvSendVar leaves the count
// alone.
void Vc2PageSend(const void* field) {
  ++g_pageSends;
  DrvSendVar(field);
}

void AfePageSend(const void* field) {
  ++g_pageSends;
  AfeSendVar(field);
}

}  // namespace

// Three VC2 writes and two AFE writes give 5; the count is not reset here.
uint32_t PageSendCount() { return g_pageSends; }

// ---- the lines ----------------------------------------------------------------------

// Constant-initialised, so that static watch lists and object reads of any
// unit may use them while the program starts.
constinit const PageLine kVc2PageLine{"VC2",
                                      [](unsigned i) -> uint8_t* { return _VC2.DriveImage[i]; },
                                      []() -> std::mutex& { return _VC2.ImageLock; },
                                      []() -> uint8_t* { return _VC2.Live.Bytes; },
                                      static_cast<uint32_t>(sizeof(_VC2.Live.Bytes)),
                                      &DrvReadList,
                                      &DrvReadObject,
                                      &DrvForgetReadsOf,
                                      &DrvReadListOutstanding,
                                      &DrvObjectReadOutstanding,
                                      &DrvTakeObject,
                                      &DrvRequestBlock,
                                      &Vc2PageSend};
// Entries are matched to PageLine by position, so a new member needs its place in both records.
// The closing true is honourReadOnly, which the VC2 record leaves at its default of false.
constinit const PageLine kAfePageLine{"AFE",
                                      [](unsigned i) -> uint8_t* { return _AFE.DriveImage[i]; },
                                      []() -> std::mutex& { return _AFE.ImageLock; },
                                      []() -> uint8_t* { return _AFE.Live.Bytes; },
                                      static_cast<uint32_t>(sizeof(_AFE.Live.Bytes)),
                                      &AfeReadList,
                                      &AfeReadObject,
                                      &AfeForgetReadsOf,
                                      &AfeReadListOutstanding,
                                      &AfeObjectReadOutstanding,
                                      &AfeTakeObject,
                                      &AfeRequestBlock,
                                      &AfePageSend,
                                      true};

// What the tests of the CiA 402 factor result window share, offline and on
// the connected frame: results as the computations leave them, the six
// factor fields of a view, the writes queued for the drive, and the window
// itself, the page refresh it asks for recorded. Test thread only.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "core/ByteOrder.h"
#include "core/forms/FactorToolForm.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "tests/support/LinkStates.h"
#include "vc2/files/Vc2FactorToolLine.h"

namespace canfactortest {

// The view whose factor page the window last asked to refresh; -1: none.
inline int g_refreshed = -1;

// The window as the program creates it, its page refresh recorded.
inline TFactorToolForm* OpenWindow() {
  g_refreshed = -1;
  g_Vc2RefreshCanFactorPage = [](uint8_t view) { g_refreshed = view; };
  FactorToolWindow = new TFactorToolForm(nullptr, -1, Vc2FactorToolConfigFor());
  return FactorToolWindow;
}
inline void CloseWindow(TFactorToolForm* form) {
  delete form;
  g_Vc2RefreshCanFactorPage = nullptr;
}

// Results as the computations would leave them, all valid.
inline void Results(std::initializer_list<double> v) {
  int i = 0;
  for (double x : v) FactorToolResults[i++] = x;
  for (bool& ok : FactorToolComputedOk) ok = true;
}

// The six factor fields of image `view`, in field order.
inline std::vector<uint32_t> Fields(int view) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::vector<uint32_t> v;
  for (uint32_t off : kVc2FactorOffsets) v.push_back(byteorder::Le32(_VC2.DriveImage[view] + off));
  return v;
}

// The values of the queued writes, in queue order.
inline std::vector<uint32_t> QueuedValues() {
  std::vector<uint32_t> v;
  for (LinkMessage* m = LinkQueue().Head; m; m = m->next)
    if (DrvMsgType(m->data) == CMD_WRITE_VAR) v.push_back(byteorder::Le32(m->data + 6));
  return v;
}
inline int QueuedWrites() { return static_cast<int>(QueuedValues().size()); }

}  // namespace canfactortest

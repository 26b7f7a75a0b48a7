/*
 * Gives the shared state pages this line's accessors: both status words are read under the image
 * lock, while the online test loads the link's atomics without it.
 */
#include "vc1/pages/Vc1StatePage.h"

#include <mutex>

#include "core/Globvar.h"

namespace {

uint16_t StatusWord() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status.ValueA;
}

uint16_t ControlWord() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status.ValueB;
}

bool Online() {
  return _VC1.Link.LinkState.load() == kLinkRunning && (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0;
}

}  // namespace

constinit const StatePageLine kVc1StatePageLine{&kVc1PageLine, &StatusWord, &ControlWord, &Online};

// The object read of the VC2 pages: an object read (links/msg/PageRequests.h)
// on the VC2 line's records unless it names another line, so that a VC2
// page or window makes its objects without naming the line. User-interface
// thread only, like every object read.
#pragma once
#include <cstdint>

#include "core/DictFields.h"
#include "links/msg/PageLine.h"
#include "links/msg/PageRequests.h"

class Vc2ObjectRead : public PageObjectRead {
 public:
  using PageObjectRead::PageObjectRead;
  Vc2ObjectRead(uint32_t offset, uint16_t length) : PageObjectRead(kVc2PageLine, offset, length) {}
  Vc2ObjectRead(const DictImageField& f, uint16_t length) : PageObjectRead(kVc2PageLine, f, length) {}
  // A block the drive keeps outside its image (shown and received copies).
  Vc2ObjectRead(uint8_t* shown, uint8_t* received, uint16_t length)
      : PageObjectRead(shown, received, length, kVc2PageLine) {}
};

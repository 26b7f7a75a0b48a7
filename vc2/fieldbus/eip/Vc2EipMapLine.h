// The VC2 line's side of the EtherNet/IP assembly map pages
// (pages/fieldbus/eip/EipMapPage.h): its records, its EtherNet/IP column
// and its two assembly instances, and the map page on them.
#pragma once
#include <cstdint>

#include "pages/fieldbus/eip/EipMapPage.h"
#include "vc2/pages/Vc2PagePattern.h"

extern const EipMapPageLine kVc2EipMapPageLine;

// An assembly map page of the VC2 line.
class TVc2EipMapFrame : public TEipMapFrame {
 public:
  TVc2EipMapFrame(TComponent* owner, uint8_t view, int height)
      : TEipMapFrame(owner, view, height, kVc2EipMapPageLine) {}
};

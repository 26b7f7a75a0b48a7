// CANopen/EtherCAT jog page ("Jog" in the servo-cylinder position folder of the CiA 402 tree):
// the shared jog page (vc2/pages/position/Vc2JogPage.h) on objects 202Ch..202Fh.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2JogPage.h"

class TVC2Frame_Can_jog : public TVC2JogFrame {
 public:
  TVC2Frame_Can_jog(TComponent* owner, uint8_t view) : TVC2JogFrame(owner, view, kVc2JogCanOpen) {}
};

PAGE_UNIT_ACCESS(Vc2frm_Can_jog, TVC2Frame_Can_jog, VC2Frame_Can_jog)

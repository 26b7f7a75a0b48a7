// Braking resistor page: overload time, nominal power and resistance of
// the external braking resistor: the shared braking resistor page
// (pages/FieldRowsPage.h) on the VC2 records. Its list is resolved once per
// creation of the live page; later loads (a full read, a model change) keep
// it.
#pragma once
#include "pages/FieldRowsPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_resistenza_fren : public TBrakingResistorFrame {
 public:
  TVC2Frame_resistenza_fren(TComponent* owner, uint8_t view);
  void ResolveLists() override;

 private:
  bool resolved_ = false;
};

PAGE_UNIT_ACCESS(Vc2frm_resistenza_fren, TVC2Frame_resistenza_fren, VC2Frame_resistenza_fren)

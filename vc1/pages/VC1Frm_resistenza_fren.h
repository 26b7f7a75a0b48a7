// "Resistenza frenatura": resistance, nominal power and overload time of the external braking
// resistor, polled every 100 ms: the shared braking resistor page (pages/FieldRowsPage.h) on the
// VC1 records. A service page, in the tree only for drive model bits other than 0.
#pragma once
#include "pages/FieldRowsPage.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_resistenza_fren : public TBrakingResistorFrame {
 public:
  TVC1Frame_resistenza_fren(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(VC1Frm_resistenza_fren, TVC1Frame_resistenza_fren, VC1Frame_resistenza_fren)

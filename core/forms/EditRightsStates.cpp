/*
 * Turns the rights bits into 0 or 1 flags for two or three controls, then picks window-text or
 * grey for each from its flag.
 */
#include "core/forms/EditRightsStates.h"

#include "core/Globvar.h"

namespace {
constexpr TColor kGrey = 0x808080;
}

void EditRightsToStates2(uint8_t rights, uint8_t& a, uint8_t& b, TColor& ca, TColor& cb) {
  if (_VxCm.CurrentViewIndex != 0 || ((rights & 1) && !(rights & 2))) {
    a = b = 1;
  } else if (rights & 1) {
    a = 0;
    b = 1;
  } else {
    a = b = 0;
  }
  ca = a ? clWindowText : kGrey;
  cb = b ? clWindowText : kGrey;
}

void EditRightsToStates3(uint8_t rights, uint8_t& a, uint8_t& b, uint8_t& c, TColor& ca, TColor& cb, TColor& cc) {
  if (_VxCm.CurrentViewIndex != 0 || ((rights & 1) && !(rights & 2))) {
    a = b = c = 1;
  } else if (rights & 1) {
    a = 0;
    // In view 0, rights 3 gives 0, 1, 1 and rights 7 gives 0, 0, 1.
    b = (rights & 4) ? 0 : 1;
    c = 1;
  } else {
    a = b = c = 0;
  }
  ca = a ? clWindowText : kGrey;
  cb = b ? clWindowText : kGrey;
  cc = c ? clWindowText : kGrey;
}

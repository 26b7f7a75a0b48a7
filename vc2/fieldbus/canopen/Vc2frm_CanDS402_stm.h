// The CiA 402 state page of the "CanOpen CiA402" node (CANopen, source 2;
// EtherCAT, source 3): the state diagram, the state's name, the status and
// control words of the status record and the error code 603Fh, polled.
#pragma once
#include "pages/StateKindPage.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2StatePage.h"

class TVC2Frame_CanDS402_stm : public TStateKindFrameOf<TVc2StatePageFrame> {
 public:
  TVC2Frame_CanDS402_stm(TComponent* owner, uint8_t view);
  TPanel* Panel_can_error_code_str;
  TPanel* Panel_can_error_code_dat;

  void TextsPage() override;

 protected:
  void LoadExtra() override;
  void RefreshExtra() override;
  void BlankExtra() override;
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_stm, TVC2Frame_CanDS402_stm, VC2Frame_CanDS402_stm)

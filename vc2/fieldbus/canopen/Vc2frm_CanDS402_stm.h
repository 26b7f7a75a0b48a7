// The CiA 402 state page of the "CanOpen CiA402" node (CANopen, source 2;
// EtherCAT, source 3): the state diagram, the state's name, the status and
// control words of the status record and the error code 603Fh, polled.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/Vc2StatePage.h"

class TVC2Frame_CanDS402_stm : public TVc2StatePageFrame {
 public:
  TVC2Frame_CanDS402_stm(TComponent* owner, uint8_t view);
  TPanel* Panel_can_error_code_str;
  TPanel* Panel_can_error_code_dat;

  void TextsPage() override;

 protected:
  int16_t Decode(uint16_t status, uint16_t control) const override;
  const wchar_t* StateName(int16_t state) const override;
  void Draw(int16_t state, uint16_t status, bool active) override;
  void LoadExtra() override;
  void RefreshExtra() override;
  void BlankExtra() override;
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_stm, TVC2Frame_CanDS402_stm, VC2Frame_CanDS402_stm)

// "CanOpen CiA402": the CiA 402 state machine of a VC1 drive under CANopen
// control, with the current state highlighted, its name, the status and
// control words of the status record and the error code 603Fh (polled).
#pragma once
#include "pages/StateKindPage.h"
#include "vc1/pages/Vc1StatePage.h"

class TVC1Frame_CanDS402_stm : public TStateKindFrameOf<TVc1StatePageFrame> {
 public:
  TVC1Frame_CanDS402_stm(TComponent* owner, uint8_t view);
  TPanel* Panel_can_error_code_str;
  TPanel* Panel_can_error_code_dat;

  void TextsPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  void LoadExtra() override;
  void RefreshExtra() override;
  void BlankExtra() override;
};

// "Operation enabled" for state 5; "Start" for 0 and any state outside 0..8.
const wchar_t* Vc1Cia402StateName(int16_t state);

PAGE_UNIT_ACCESS(VC1Frm_CanDS402_stm, TVC1Frame_CanDS402_stm, VC1Frame_CanDS402_stm)

// "Test I2t" (service): the high and low test currents with their times
// and, on the live drive, the test switch. The switch is the tool's own
// flag (Vc1I2tTestEnabled, cleared by a new connection) sent to the drive
// as procedure 2 when the user clicks it; the page neither polls nor shows
// a state the drive reports.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

// The procedure that switches the drive's I2t test (value 1 on, 0 off).
constexpr uint8_t kVc1ProcI2tTest = 2;
// VC1 line state: 1 while the I2t test was switched on from its page;
// cleared (and the test switched off in the drive) by the main frame each
// time the link comes up with a compatible firmware. User-interface thread
// only.
extern uint8_t Vc1I2tTestEnabled;

class TVC1Frame_test_I2t : public TVC1PageFrame {
 public:
  TVC1Frame_test_I2t(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_test_I2t;
  TGroupBox* GroupBox_corrente_alta;
  TFlowPanel* FlowPanel_I2t_corr_high;
  TFlowPanel* FlowPanel_I2t_time_corr_high;
  TGroupBox* GroupBox_corrente_bassa;
  TFlowPanel* FlowPanel_I2t_corr_low;
  TFlowPanel* FlowPanel_I2t_time_corr_low;
  TPanel* Panel_test_I2t;
  TCheckBox* CheckBox_test_I2t;
  TPanel* Panel_test_I2t_on_off;
  MemoUpDwx<uint16_t>* MemoHighCurrent = nullptr;
  MemoUpDwx<uint16_t>* MemoHighTime = nullptr;
  MemoUpDwx<uint16_t>* MemoLowCurrent = nullptr;
  MemoUpDwx<uint16_t>* MemoLowTime = nullptr;

  void CheckBox_test_I2tClick(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
};

PAGE_UNIT_ACCESS(VC1Frm_test_I2t, TVC1Frame_test_I2t, VC1Frame_test_I2t)

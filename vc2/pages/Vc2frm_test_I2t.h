// I2t test page of the VC2 and AFE lines: the high and low test currents
// with their times (image 28..34 on both lines) and, on the live drive, the
// test switch. The switch is the tool's own flag (cleared by a new
// connection) sent to the drive as a procedure when the user clicks it; the
// page neither polls nor shows a state reported by the drive. The line
// brings the flag, the procedure and whether a click the link cannot send
// is refused (I2tTestSwitch).
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

// The line's side of the test switch.
struct I2tTestSwitch {
  uint8_t (*flag)();
  void (*setFlag)(uint8_t on);
  // Sends the procedure with value 0 or 1.
  void (*send)(uint16_t value);
  // Null: the flag follows every click, sent or not. Otherwise a click
  // while it answers false is not sent: the switch keeps the state the
  // drive has and the indicator reads "not sent".
  bool (*linkUsable)();
};
extern const I2tTestSwitch kVc2I2tTestSwitch;

class TVC2Frame_test_I2t : public TPageFrame {
 public:
  TVC2Frame_test_I2t(TComponent* owner, uint8_t view);
  TVC2Frame_test_I2t(TComponent* owner, uint8_t view, const PageLine& line, const I2tTestSwitch& sw);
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

  void CheckBox_test_I2tClick(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;

 private:
  const I2tTestSwitch& switch_;
};

PAGE_UNIT_ACCESS(Vc2frm_test_I2t, TVC2Frame_test_I2t, VC2Frame_test_I2t)

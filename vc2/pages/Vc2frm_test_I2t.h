// I2t test page: the high and low test currents with their times and, on
// the live drive, the test switch. The switch is the tool's own flag
// (_VC2.I2tTestEnable, cleared by a new connection) sent to the drive as a
// procedure when the user clicks it; the page neither polls nor shows a
// state reported by the drive.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_test_I2t : public TVC2PageFrame {
 public:
  TVC2Frame_test_I2t(TComponent* owner, uint8_t view);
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
};

namespace Vc2frm_test_I2t {
Vc2PageUnit& Unit();
}
inline TVC2Frame_test_I2t* VC2Frame_test_I2t(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_test_I2t>(Vc2frm_test_I2t::Unit(), view);
}

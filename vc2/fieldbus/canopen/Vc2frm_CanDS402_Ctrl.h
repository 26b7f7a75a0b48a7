// CiA 402 control page ("CanOpen CiA402 > Controllo", also under
// EtherCAT): the modes of operation (6060h) and the two setting bits 4 and
// 5 of 201Ah, the drive's control and status words as bit tables named by
// the mode, the modes-of-operation display (6061h), the DC bus and the
// measured powers. The shared control-word frame (vc2/pages/control/Vc2CtrlWordPage.h)
// in its CiA 402 configuration.
#pragma once
#include "vc2/pages/control/Vc2CtrlWordPage.h"

class TVC2Frame_CanDS402_Ctrl : public TVC2CtrlWordFrame {
 public:
  TVC2Frame_CanDS402_Ctrl(TComponent* owner, uint8_t view);
  TPanel* Panel_modes_of_operation;
  TComboBox* ComboBox_modes_of_operation;
  TPanel* Panel_modes_of_operation_display_str;
  TPanel* Panel_modes_of_operation_display;
  TPanel* Panel_mode_state_power_on;
  TComboBox* ComboBox_mode_state_power_on;
  TPanel* Panel_flg_mode_state_power_on;
  TPanel* Panel_mode_voltage_enabled;
  TComboBox* ComboBox_mode_voltage_enabled;
  TPanel* Panel_flg__mode_voltage_enabled;
  PageBitsCombo* PowerOn = nullptr;
  PageBitsCombo* VoltageEnabled = nullptr;

  // The mode index of the view's image (14 for the customer axis mode).
  std::size_t ModeIndex() const;
  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ComboBox_modes_of_operationChange(TObject* sender);

 protected:
  void RefreshPage(const PageRefreshGate& gate) override;

 private:
  void ShowModeCombo();
  void ShowFlags();
};

PAGE_UNIT_DECLARE(Vc2frm_CanDS402_Ctrl)
namespace Vc2frm_CanDS402_Ctrl {
PageUnit& Unit();
}  // namespace Vc2frm_CanDS402_Ctrl

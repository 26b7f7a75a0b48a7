// EtherNet/IP control page ("Ethernet-IP > Controllo"): the control type
// the drive runs under EtherNet/IP (DriveControlType), the assembly
// instances, the control word and status words 1 and 2 as bit tables named
// by the drive's operating class, the DC bus, the measured powers and the
// save button with its gauge. The shared control-word frame
// (vc2/pages/control/Vc2CtrlWordPage.h) in its EtherNet/IP configuration.
#pragma once
#include "vc2/pages/control/Vc2CtrlWordPage.h"

class TVC2Frame_EIP_Ctrl : public TVC2CtrlWordFrame {
 public:
  TVC2Frame_EIP_Ctrl(TComponent* owner, uint8_t view);
  TPanel* Panel_type_control;
  TComboBox* ComboBox_type_control;
  TPanel* Panel_IstanceMis_str;
  TPanel* Panel_IstanceMis_dat;
  TPanel* Panel_IstanceRif_str;
  TPanel* Panel_IstanceRif_dat;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void ComboBox_type_controlChange(TObject* sender);

 protected:
  void RefreshPage(const PageRefreshGate& gate) override;

 private:
  void ShowControlType();
};

PAGE_UNIT_DECLARE(Vc2frm_EIP_Ctrl)
namespace Vc2frm_EIP_Ctrl {
PageUnit& Unit();
}  // namespace Vc2frm_EIP_Ctrl

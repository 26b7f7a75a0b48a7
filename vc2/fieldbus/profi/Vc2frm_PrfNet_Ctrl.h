// Profinet control page ("Profidrive > Controllo" under Profinet control):
// the operating mode and the three PROFIdrive words named by it
// (vc2/fieldbus/profi/Vc2PrfCtrlPage.h), the active telegram, the state the
// drive enters at power-on (bit 0 of the flag word 7904, its other bits
// kept), the life-sign failures, the DC bus, the measured powers (the
// reactive one only with service access) and the save button with its
// gauge. The mode follows the drive's field 7328 as the page polls it.
#pragma once
#include "vc2/fieldbus/profi/Vc2PrfCtrlPage.h"

class TVC2Frame_PrfNet_Ctrl : public TVC2PrfCtrlFrame {
 public:
  TVC2Frame_PrfNet_Ctrl(TComponent* owner, uint8_t view);
  TPanel* Panel_telegram_str;
  TPanel* Panel_telegram_dat;
  TPanel* Panel_mode_state_power_on;
  TComboBox* ComboBox_mode_state_power_on;
  TPanel* Panel_flg_mode_state_power_on;
  TPanel* Panel_NumSgnOfLife_str;
  TPanel* Panel_NumSgnOfLife_dat;
  PageBitsCombo* PowerOn = nullptr;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;

 protected:
  void RefreshPage(const PageRefreshGate& gate) override;
  void OfflineWordTexts() override;
};

PAGE_UNIT_DECLARE(Vc2frm_PrfNet_Ctrl)
namespace Vc2frm_PrfNet_Ctrl {
PageUnit& Unit();
}  // namespace Vc2frm_PrfNet_Ctrl

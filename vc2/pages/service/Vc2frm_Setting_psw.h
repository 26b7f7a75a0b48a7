// Service settings page: the inversion of analog input 1 (bit 4 of the
// size option word, models 0 and 1), the conformity flag of the Profinet
// interface (bit 5 of the fieldbus flags, where the firmware offers it) and
// the firmware version of the Profinet interface chip.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_Setting_psw : public TPageFrame {
 public:
  TVC2Frame_Setting_psw(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_Setting;
  TPanel* Panel_Analog1Reverse;
  TCheckBox* CheckBox_Analog1Reverse;
  TPanel* Panel_Analog1Reverse_on_off;
  TGroupBox* GroupBox_Profinet;
  TPanel* Panel_Conform;
  TComboBox* ComboBox_prfnet_conform;
  TPanel* Panel_software_drive;
  TPanel* Panel_TPS1FwStack_dat;

  void CheckBox_Analog1ReverseClick(TObject* sender);
  void ComboBox_prfnet_conformChange(TObject* sender);

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override;

 private:
  uint32_t shownVersion_ = 0;
};

// "2.3.4.1 ": byte 1 / 10, byte 1 % 10, byte 2, byte 3 of the version.
UnicodeString Vc2Tps1VersionText(uint32_t version);

PAGE_UNIT_ACCESS(Vc2frm_Setting_psw, TVC2Frame_Setting_psw, VC2Frame_Setting_psw)

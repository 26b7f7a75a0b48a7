// Moving average page ("Profidrive > Media mobile" under Profibus control):
// the window of the drive's moving average (7332, code n = 2^n samples,
// 0..7) and the values the drive reports with it: speed, position, torque
// and analog input 1 averaged, and five filtered monitor values (the turn
// offset unsigned, the others signed). The page computes nothing.
#pragma once
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_PrfBus_Media : public TPageFrame {
 public:
  TVC2Frame_PrfBus_Media(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Moving_Average;
  TPanel* Panel_media_dat;
  TComboBox* ComboBox_media_dat;
  TGroupBox* GroupBox_Moving_Average_Data;
  TGroupBox* GroupBox_data_monitor;
  // The nine value rows top to bottom: velocity, position, torque, ADC1,
  // filtered speed, current, voltage, turns, turn offset.
  static constexpr int kValues = 9;
  TPanel* Panel_str[kValues];
  TPanel* Panel_dat[kValues];
  PageBitsCombo* Window = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_DECLARE(Vc2frm_PrfBus_Media)
namespace Vc2frm_PrfBus_Media {
PageUnit& Unit();
}  // namespace Vc2frm_PrfBus_Media

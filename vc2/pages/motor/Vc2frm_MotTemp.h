// Motor temperature sensor page: the sensor type on each feedback
// connector (FB1, and FB2 on models 2 and 3), the one temperature and the
// one resistance alarm threshold, offered in the group of the connector
// whose sensor watches the motor, and the temperature and resistance each
// sensor measures.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_MotTemp : public TPageFrame {
 public:
  TVC2Frame_MotTemp(TComponent* owner, uint8_t view);

  // One group per connector: [0] FB1, [1] FB2.
  TGroupBox* GroupBox_MotTemp[2];                  // GroupBox_MotTemp_FB1, _FB2
  TPanel* Panel_type_sensor_temp[2];               // Panel_type_sensor_temp_fb1, 2
  TComboBox* ComboBox_type_sensor_temp[2];         // ComboBox_type_sensor_temp_fb1, 2
  TFlowPanel* FlowPanel_sensor_temp_alarm[2];      // FlowPanel_sensor_temp_alarm_FB1, 2
  TFlowPanel* FlowPanel_sensor_resist_alarm[2];    // FlowPanel_sensor_resist_alarm_FB1, 2
  TPanel* Panel_MotTemp_str[2];                    // Panel_MotTempFB1_str, FB2
  TPanel* Panel_MotTemp_dat[2];
  TPanel* Panel_ResistThermistor_str[2];           // Panel_ResistThermistorFB1_str, FB2
  TPanel* Panel_ResistThermistor_dat[2];
  MemoUpDwx<uint16_t>* MemoTempAlarm[2] = {nullptr, nullptr};
  MemoUpDwx<uint16_t>* MemoResistAlarm[2] = {nullptr, nullptr};

  // The motor's sensor sits on FB2, for the captions and for the thresholds.
  bool MotorSensorOnFb2ForCaption() const;
  bool MotorSensorOnFb2() const;

  void LayoutGroups();
  void LayoutFb(int fb);
  void ComboBox_type_sensor_tempChange(int fb);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  int16_t shownTemp_[2] = {0, 0};
  uint16_t shownResist_[2] = {0, 0};
  void ShowLive(int fb);
};

PAGE_UNIT_ACCESS(Vc2frm_MotTemp, TVC2Frame_MotTemp, VC2Frame_MotTemp)

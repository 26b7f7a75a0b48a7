// The alarm pages of the servo cylinder and the servo press ("Modo
// Allarmi" under "ServoCilindro" and under "ServoPressa"): the
// over-pressure and under-pressure alarms, each an enable bit with a
// pressure threshold and a time, and the measured pressure live. Both
// members edit the same four thresholds; they differ only in the flag word
// that holds the enables and the precision of the shown pressure
// (Vc2PressureAlarmMember).
#pragma once
#include "vc2/machine/Vc2MachinePage.h"
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/pages/Vc2PageUnits.h"

struct Vc2PressureAlarmMember {
  uint32_t flags;        // offset of the flag word
  unsigned overBit;      // over-pressure alarm enabled
  unsigned underBit;     // under-pressure alarm enabled
  unsigned precisionBit; // pressures in tenths of bar
};
extern const Vc2PressureAlarmMember kCylinderAlarmMember;
extern const Vc2PressureAlarmMember kPressAlarmMember;

class TVC2Frame_pressure_alarm : public TVC2MachinePageFrame {
 public:
  TVC2Frame_pressure_alarm(TComponent* owner, uint8_t view, const Vc2PressureAlarmMember& member);

  const Vc2PressureAlarmMember& Member;
  TGroupBox* GroupBox_alarm_mode;
  TGroupBox* GroupBox_press_aver_al;
  TPanel* Panel_over;
  TCheckBox* CheckBox_alarm_enable_over_press;
  TPanel* Panel_alarm_enable_over_press_on_off;
  TPanel* Panel_flg_enable_al_over_press;
  TFlowPanel* FlowPanel_press_high_al;
  TFlowPanel* FlowPanel_press_high_al_time;
  TGroupBox* GroupBox_press_under_al;
  TPanel* Panel_under;
  TCheckBox* CheckBox_alarm_enable_under_press;
  TPanel* Panel_alarm_enable_under_press_on_off;
  TPanel* Panel_flg_enable_al_under_press;
  TFlowPanel* FlowPanel_press_low_al;
  TFlowPanel* FlowPanel_press_low_al_time;
  TPanel* Panel_press_mis_str;
  TPanel* Panel_press_mis_dat;

  uint16_t Flags() const { return ImageU16(Member.flags); }

  void CheckBox_alarm_enable_over_pressClick(TObject*);
  void CheckBox_alarm_enable_under_pressClick(TObject*);
  void ShowFlags();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void ShowChecks();
  void ShowPressure();
  void Clicked(TCheckBox* box, TPanel* onOff, unsigned bit);
};

class TVC2Frame_pistone_alarm : public TVC2Frame_pressure_alarm {
 public:
  TVC2Frame_pistone_alarm(TComponent* owner, uint8_t view);
};
class TVC2Frame_press_alarm : public TVC2Frame_pressure_alarm {
 public:
  TVC2Frame_press_alarm(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(Vc2frm_pistone_alarm, TVC2Frame_pistone_alarm, VC2Frame_pistone_alarm)
PAGE_UNIT_ACCESS(Vc2frm_press_alarm, TVC2Frame_press_alarm, VC2Frame_press_alarm)

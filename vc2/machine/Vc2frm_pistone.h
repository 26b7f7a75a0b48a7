// Servo-cylinder main page ("ServoCilindro"): the pump type and, for the
// two-switch pump, the state of its switches at power-on and their
// switching time; the pressure precision (bar or bar/10) with the maximum
// pressure reference; the pressure sensor (voltage probe, or current probe
// with its resistor) with the full scale and offset of the measured
// pressure, which it shows live. The flag word (kServoCylinderFlags) is
// shared with the cylinder's alarm and PID/limits pages.
#pragma once
#include "pages/PageWidgets.h"
#include "vc2/machine/Vc2MachinePage.h"
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_pistone : public TVC2MachinePageFrame {
 public:
  TVC2Frame_pistone(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_pistone;
  TPanel* Panel_press_precision;
  TComboBox* ComboBox_press_precision;
  TPanel* Panel_flg_press_precision;
  TFlowPanel* FlowPanel_rif_press_max;
  TGroupBox* GroupBox_Pompa;
  TPanel* Panel_tipo_pompa;
  TComboBox* ComboBox_tipo_pompa;
  TPanel* Panel_flg_tipo_pompa;
  TPanel* Panel_stato_switch_power_on;
  TComboBox* ComboBox_stato_switch_power_on;
  TPanel* Panel_flg_stato_switch_power_on;
  TFlowPanel* FlowPanel_TempoCommutazione;
  TGroupBox* GroupBox_press_mis;
  TPanel* Panel_pressure_sensor_type;
  TComboBox* ComboBox_list_pressure_sensor_type;
  TPanel* Panel_flg_tipo_sonda_pressione;
  TFlowPanel* FlowPanel_press_mis_FS;
  TFlowPanel* FlowPanel_press_mis_Offset;
  TFlowPanel* FlowPanel_ResistenzaSondaPress;
  TPanel* Panel_press_mis;
  TPanel* Panel_press_mis_str;
  TPanel* Panel_press_mis_dat;

  MemoUpDwx<int16_t>* MemoMaxPressure = nullptr;

  uint16_t Flags() const { return ImageU16(Vc2Fields::kServoCylinderFlags.offset); }
  bool Tenths() const { return PageBit(Flags(), kCylPrecisionBit); }

  // Rebinds the maximum-pressure editor by the precision bit (the stored
  // value is kept) and shows the word in the four flag panels.
  void ShowFlags();
  void SensorLayout();
  void PumpLayout();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void ShowPressure();
  uint16_t laidOut_ = 0;  // the flag word the layouts and the binding last followed
};

PAGE_UNIT_ACCESS(Vc2frm_pistone, TVC2Frame_pistone, VC2Frame_pistone)

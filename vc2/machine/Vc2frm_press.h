// Servo-press main page ("ServoPressa"): the pressure management
// (kServoPressManagement: pressure control, automatic with two thresholds,
// automatic with hysteresis), the pump type, the pressure precision, the
// speed and pressure references (analog full scale and offset under I/O
// command, values under a fieldbus), the thresholds, range and shutdown
// time of the automatic modes, and the pressure sensor. It shows live the
// pressure reference at the ramp input, the reference set and the measured
// pressure, and only the rows the mode, the command source and the drive
// model use (PressRowsFor).
#pragma once
#include <vector>

#include "pages/PageWidgets.h"
#include "vc2/machine/Vc2MachinePage.h"
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

// Bits of Vc2Fields::kPressureFlags this page edits.
enum : unsigned {
  kPressSpeedDigitalBit = 5,
  kPressSensorBit = 6,
  kPressPumpBit = 7,
};

// Which reference rows the page shows, window-free.
struct PressRows {
  bool busGroup = false;   // the references group of a fieldbus command
  bool speedGroup = false; // the speed block with its mode (I/O, models 2 and 3)
  bool speedRef = false, speedFullScale = false, speedOffset = false;
  bool pressRef = false;   // the pressure reference value (fieldbus)
  bool pressGroup = false; // the pressure full scale and offset (I/O)
  bool upper = false, lower = false, range = false, shutdown = false;
  bool operator==(const PressRows&) const = default;
};
// mode: kServoPressManagement (0..2; another value shows no mode rows);
// fieldbus: the command source is not I/O; model 0..3; digitalSpeed: bit 5.
PressRows PressRowsFor(uint16_t mode, bool fieldbus, unsigned model, bool digitalSpeed);

class TVC2Frame_press : public TVC2MachinePageFrame {
 public:
  TVC2Frame_press(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_press;
  TPanel* Panel_press_precision;
  TComboBox* ComboBox_press_precision;
  TPanel* Panel_flg_press_precision;
  TPanel* Panel_CrtlMode;
  TComboBox* ComboBox_CrtlMode;
  TPanel* Panel_flg_CrtlMode;
  TPanel* Panel_tipo_pompa;
  TComboBox* ComboBox_tipo_pompa;
  TPanel* Panel_flg_tipo_pompa;
  TGroupBox* GroupBox_riferimenti_bus;
  TPageControl* PageCtrl_press_inout;
  TTabSheet* TabSheet_press_ctrl;
  TTabSheet* TabSheet_press_aut_2soglie;
  TTabSheet* TabSheet_press_aut_isteresi;
  TGroupBox* GroupBox_rif_vel;
  TPanel* Panel_vel_mode;
  TComboBox* ComboBox_vel_mode;
  TPanel* Panel_flgx_vel_mode;
  TGroupBox* GroupBox_rif_press;
  TGroupBox* GroupBox_press_mis;
  TPanel* Panel_pressure_sensor_type;
  TComboBox* ComboBox_list_pressure_sensor_type;
  TPanel* Panel_flg_tipo_sonda_pressione;
  TFlowPanel* FlowPanel_rif_vel_FS;
  TFlowPanel* FlowPanel_rif_vel_Offset;
  TFlowPanel* FlowPanel_rif_press_FS;
  TFlowPanel* FlowPanel_rif_press_Offset;
  TFlowPanel* FlowPanel_press_mis_FS;
  TFlowPanel* FlowPanel_press_mis_Offset;
  TFlowPanel* FlowPanel_ResistenzaSondaPress;
  TFlowPanel* FlowPanel_rif_vel;
  TFlowPanel* FlowPanel_rif_press;
  TFlowPanel* FlowPanel_press_upper;
  TFlowPanel* FlowPanel_press_lower;
  TFlowPanel* FlowPanel_press_range;
  TFlowPanel* FlowPanel_time_wait_off;
  TPanel* Panel_press_rif_in_str;
  TPanel* Panel_press_rif_in_dat;
  TPanel* Panel_press_rif_set_str;
  TPanel* Panel_press_rif_set_dat;
  TPanel* Panel_press_mis_str;
  TPanel* Panel_press_mis_dat;

  MemoUpDwx<int16_t>* MemoPressRef = nullptr;
  MemoUpDwx<uint16_t>* MemoUpper = nullptr;
  MemoUpDwx<uint16_t>* MemoLower = nullptr;
  MemoUpDwx<uint16_t>* MemoRange = nullptr;

  uint16_t Flags() const { return ImageU16(Vc2Fields::kPressureFlags.offset); }
  uint16_t Mode() const { return ImageU16(Vc2Fields::kServoPressManagement.offset); }
  bool Tenths() const { return PageBit(Flags(), kPressPrecisionBit); }
  // The rows shown now (tests).
  PressRows Rows() const;

  void ShowFlags();
  void SensorLayout();
  void Layout();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void ShowLive();
  uint16_t laidOutFlags_ = 0, laidOutMode_ = 0;
};

PAGE_UNIT_ACCESS(Vc2frm_press, TVC2Frame_press, VC2Frame_press)

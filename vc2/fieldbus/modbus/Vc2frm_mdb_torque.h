// Torque reference page ("Coppia" under the I/O, Modbus and EtherNet/IP
// roots): the source of the torque reference (bit 0 of 5364, its other bits
// kept) with the analog full scale and offset on tab "Analog" and the
// internal reference on tab "Inside", the role of analog input 1 (bit 2 of
// "Drive flag1": analog input, or digital input 6, 8 on models 2 and 3;
// hidden under EtherNet/IP) and the drive's torque in tenths of a percent.
#pragma once
#include "pages/FieldBusTorqueTabs.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_mdb_torque : public TPageFrame, public TorqueSourceTabs {
 public:
  TVC2Frame_mdb_torque(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_rif_torque;
  TPanel* Panel_tipo_coppia;
  TComboBox* ComboBox_rif_coppia;
  TPanel* Panel_par_cm_trq_flg_dat_rif_torque;
  TPanel* Panel_set_type_input_6;
  TComboBox* ComboBox_set_type_input_6;
  TPanel* Panel_flgx_set_type_input_6;
  TPanel* Panel_torque_actual_value_str;
  TPanel* Panel_prf_torque_actual_value_dat;
  PageBitsCombo* Source = nullptr;
  PageBitsCombo* An1Role = nullptr;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void TabSheet_AnalogShow(TObject* sender);
  void TabSheet_InternaShow(TObject* sender);

 private:
  // The two items of the analog-input-1 list for the drive model, the
  // item of bit 2 of the view's 1360 selected.
  void FillInput6();
  void ShowSourceTab();
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_torque, TVC2Frame_mdb_torque, VC2Frame_mdb_torque)

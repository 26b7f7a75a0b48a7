// "Coppia" (I/O and Modbus control): the torque reference's source (bit 0
// of the option word 792: analog input or internal value; one tab each),
// the analog full scale and offset and the internal torque, all with one
// decimal. A source the drive changes moves the combo and the word's text;
// the tab shown stays until the user picks a source or the page loads.
#pragma once
#include <cstdint>

#include "pages/FieldBusTorqueTabs.h"
#include "vc1/pages/Vc1FieldCombo.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_mdb_torque : public TVC1PageFrame, public TorqueSourceTabs {
 public:
  TVC1Frame_mdb_torque(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_rif_torque;
  TPanel* Panel_tipo_coppia;
  TComboBox* ComboBox_rif_coppia;
  TPanel* Panel_par_cm_trq_flg_dat_rif_torque;
  Vc1FieldCombo* Source = nullptr;
  MemoUpDwx<uint16_t>* MemoFullScale = nullptr;

  void TabSheet_AnalogShow(TObject*);
  void TabSheet_InternaShow(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  void ShowTab(int tab);
};

PAGE_UNIT_ACCESS(VC1Frm_mdb_torque, TVC1Frame_mdb_torque, VC1Frame_mdb_torque)

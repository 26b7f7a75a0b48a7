// Traverse pages ("Zettatura" under the control trees of I/O, Modbus,
// CANopen, Profinet and EtherNet/IP, and the first block of the diagram of
// control type 8):
//   - the main page: wire-guide speed, position rounding, reference
//     distance, stroke limits and reduction, mm/rev conversion, taper
//     factor and soft edges (two stroke counts and a random variation),
//     with the test of the measured distance (bit 5 of "Size options") and
//     "Reset", which writes 0 to the drive's measured distance;
//   - "Impostazioni": the random modulation of the stroke.
// The homing of the traverse axis is vc2/machine/Vc2frm_Zet_HomePos.h.
//
// Values refreshed from the drive are shown and kept in image 0, never
// written back; the test bit is the user's and is not polled.
#pragma once
#include <vector>

#include "vc2/machine/Vc2MachinePage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_Zettatura : public TVC2MachinePageFrame {
 public:
  TVC2Frame_Zettatura(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_zettatura;
  TFlowPanel* FlowPanel_ZetoVelRif;
  TFlowPanel* FlowPanel_PosRound;
  TFlowPanel* FlowPanel_ZetoDistanza;
  TGroupBox* GroupBox_TestGuidafilo;
  TPanel* Panel_DistGiriMisMM_str;
  TPanel* Panel_DistGiriMisMM_dat;
  TPanel* Panel_DeadTimeCompensa;
  TCheckBox* CheckBox_ZetTestDistanzaMis;
  TPanel* Panel_ZetTestDistanzaMis_on_off;
  TBitBtn* BitBtn_reset;
  TGroupBox* GroupBox_parameters;
  std::vector<TFlowPanel*> ParameterRows;  // max, min, reduction, mm/rev, taper factor
  TGroupBox* GroupBox_bordi_soffici;
  std::vector<TFlowPanel*> SoftEdgeRows;  // beats N1, beats N2, random variation

  void CheckBox_ZetTestDistanzaMisClick(TObject* sender);
  void BitBtn_resetClick(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;
};

class TVC2Frame_Zet_Setting : public TVC2MachinePageFrame {
 public:
  TVC2Frame_Zet_Setting(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_impostazioni;
  TGroupBox* GroupBox_modulazione_random;
  std::vector<TFlowPanel*> Rows;  // T1, T2, delta T1 rand, amplitude

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(Vc2frm_Zettatura, TVC2Frame_Zettatura, VC2Frame_Zettatura)
PAGE_UNIT_ACCESS(Vc2frm_Zet_Setting, TVC2Frame_Zet_Setting, VC2Frame_Zet_Setting)

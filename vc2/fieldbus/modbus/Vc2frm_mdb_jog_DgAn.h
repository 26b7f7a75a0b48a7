// Digital/analog Modbus jog page: one unit behind three tree nodes
// ("Posizione Jog", "Asse Elett. Jog", "Camma Jog" of the I/O, Modbus and
// EtherNet/IP trees), one instance per view. The jog reference is digital
// (the jog speed) or analog (full scale and offset of the analog input),
// chosen by bit 5 of "Drive flag3" (1590); the acceleration and deceleration
// are shared. The shown tab follows the user's choice and the page's load;
// a change of the bit made by the drive moves the combo box and the flag
// panel only.
#pragma once
#include <cstdint>

#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class PageBitsCombo;

class TVC2Frame_mdb_jog_DgAn : public TPageFrame {
 public:
  TVC2Frame_mdb_jog_DgAn(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_pos_jog;
  TPanel* Panel_JogTypeDigitAnalog;
  TComboBox* ComboBox_JogTypeDigitAnalog;
  TPanel* Panel_flgx_JogTypeDigitAnalog;
  TPageControl* PageControl_JogTypeDigitAnalog;
  TTabSheet* TabSheet_digitale;
  TTabSheet* TabSheet_analogico;
  TFlowPanel* FlowPanel_pos_jog_rif;
  TFlowPanel* FlowPanel_vel_main_analog_FS;
  TFlowPanel* FlowPanel_vel_main_analog_Offset;
  TFlowPanel* FlowPanel_pos_jog_acc;
  TFlowPanel* FlowPanel_pos_jog_dec;
  PageBitsCombo* JogType = nullptr;

  void TabSheet_digitaleShow(TObject*);
  void TabSheet_analogicoShow(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  uint32_t ReadInterval() const override { return 50; }

 private:
  void ShowTab();
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_jog_DgAn, TVC2Frame_mdb_jog_DgAn, VC2Frame_mdb_jog_DgAn)

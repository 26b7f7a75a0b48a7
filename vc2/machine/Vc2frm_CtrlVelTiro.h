// Tension control page ("Controllo tiro" below the CiA 402 "Profile
// Velocity" and the PROFIdrive "Modo Velocità"): tension control on or off
// (bit 1 of "Drive flag2", the word shown in hexadecimal), the traction
// reference, and the winding radius read on ADC0 (full scale, offset,
// filter) with the measured radius. The settings follow the drive only
// through the line's refresh gate (Vc2CurrentRefreshGate: the tool not
// commanding the drive, a fieldbus source); the measured radius always.
#pragma once
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_CtrlVelTiro : public TPageFrame {
 public:
  TVC2Frame_CtrlVelTiro(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_CtrlVelTiro;
  TFlowPanel* FlowPanel_rif_tiro;
  TPanel* Panel_enable_ctrl_tiro;
  TCheckBox* CheckBox_enable_ctrl_tiro;
  TPanel* Panel_enable_ctrl_tiro_on_off;
  TPanel* Panel_flg_enable_ctrl_tiro;
  TGroupBox* GroupBox_raggio;
  TFlowPanel* FlowPanel_raggio_FS;
  TFlowPanel* FlowPanel_raggio_Offset;
  TFlowPanel* FlowPanel_filtro_PB_raggio;
  TPanel* Panel_raggio_mis;
  PageBitCheck* EnableTension = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
  void AfterTexts() override;
};

PAGE_UNIT_ACCESS(Vc2frm_CtrlVelTiro, TVC2Frame_CtrlVelTiro, VC2Frame_CtrlVelTiro)

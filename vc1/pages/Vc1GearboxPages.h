// The electronic gearbox pages of the VC1 line (the drive follows a master
// encoder through a ratio), one trio for CANopen control over the gearbox
// objects of the CiA 402 section (vc1/pages/VC1Frm_CanDS402_GearBox.h) and
// one for I/O and Modbus control over the Modbus section
// (vc1/pages/VC1Frm_mdb_gearbox.h): the main page (ratio, master-encoder
// input and pulses, phase shift, measured master count), the engaging page
// and the disengaging page.
//
// The two trios differ in: the field widths (the CiA 402 selectors are one
// byte, the Modbus ones a word), some limits, the position-reached window
// (Modbus only), the CiA 402 position actual value and following error on
// the main page, and the disengaging page's position type (the CiA 402 one
// a field of its own, the Modbus one bit 0 of the option word 728, shown
// in hexadecimal beside it). Editors and selectors follow the drive under
// the pattern's gate; the read-only rows whenever the image was read.
// User-interface thread only.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1FieldCombo.h"
#include "vc1/pages/Vc1PagePattern.h"

enum class Vc1GearboxBus : uint8_t { Modbus, Cia402 };

class TVC1GearboxFrame : public TVC1PageFrame {
 public:
  TVC1GearboxFrame(TComponent* owner, uint8_t view, Vc1GearboxBus bus);
  const Vc1GearboxBus Bus;
  TGroupBox* GroupBox_gearbox;  // GroupBox_mdb_gearbox / GroupBox_DS402_GearBox
  TFlowPanel* FlowPanel_grbx_ratio_num;
  TFlowPanel* FlowPanel_grbx_ratio_den;
  TPanel* Panel_grbx_mode_enc;
  TComboBox* ComboBox_grbx_mode_enc;
  TFlowPanel* FlowPanel_grbx_enc_imp;
  TFlowPanel* FlowPanel_pos_reach = nullptr;  // Modbus only
  TGroupBox* GroupBox_Sfasamento;
  TFlowPanel* FlowPanel_grbx_imp_sfasa;
  TPanel* Panel_invia_sfasamento;
  TBitBtn* BitBtn_invia_sfasamento;
  TFlowPanel* FlowPanel_grbx_sfasa_vel;
  TFlowPanel* FlowPanel_grbx_sfasa_acc;
  TPanel* Panel_grbx_enc_master_str;
  TPanel* Panel_grbx_enc_master_dat;
  TPanel* Panel_pos_mis_str = nullptr;  // CiA 402 only
  TPanel* Panel_pos_mis_dat = nullptr;
  TPanel* Panel_pos_error_str = nullptr;
  TPanel* Panel_pos_error_dat = nullptr;
  Vc1FieldCombo* EncoderType = nullptr;
  MemoUpDwx<uint32_t>* MemoPulses = nullptr;

  // Sends the phase shift of image 0 again.
  void BitBtn_invia_sfasamentoClick(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const Vc2RefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(Vc2RequestCycle& cycle) override;

 private:
  int32_t canMasterShown_ = 0;  // the CiA 402 master count as last drawn
};

class TVC1GearboxEngageFrame : public TVC1PageFrame {
 public:
  TVC1GearboxEngageFrame(TComponent* owner, uint8_t view, Vc1GearboxBus bus);
  const Vc1GearboxBus Bus;
  TGroupBox* GroupBox_aggc;  // GroupBox_mdb_gearbox_aggc / GroupBox_DS402_GearBox_aggc
  TPanel* Panel_grbx_mode_aggc;
  TComboBox* ComboBox_grbx_mode_aggc;
  TGroupBox* GroupBox_data_aggancio_vel;
  TFlowPanel* FlowPanel_grbx_vel_aggc_acc;
  TFlowPanel* FlowPanel_grbx_vel_aggc_jerk;
  TGroupBox* GroupBox_data_aggancio_pos;
  TFlowPanel* FlowPanel_grbx_pos_aggc_quota;
  Vc1FieldCombo* EngageType = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
  void ResolveLists() override;
  void BuildCycle(Vc2RequestCycle& cycle) override;
};

class TVC1GearboxDisengageFrame : public TVC1PageFrame {
 public:
  TVC1GearboxDisengageFrame(TComponent* owner, uint8_t view, Vc1GearboxBus bus);
  const Vc1GearboxBus Bus;
  TGroupBox* GroupBox_sgnc;  // GroupBox_mdb_gearbox_sgnc / GroupBox_DS402_GearBox_sgnc
  TPanel* Panel_grbx_mode_sgnc;
  TComboBox* ComboBox_grbx_mode_sgnc;
  TGroupBox* GroupBox_data_sgancio_vel;
  TFlowPanel* FlowPanel_grbx_vel_sgnc_acc;
  TFlowPanel* FlowPanel_grbx_vel_sgnc_jerk;
  TGroupBox* GroupBox_data_sgancio_pos;
  TPanel* Panel_grbx_pos_sgnc_as_rel;
  TComboBox* ComboBox_grbx_pos_sgnc_as_rel;
  TPanel* Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel = nullptr;  // Modbus only
  TFlowPanel* FlowPanel_grbx_pos_sgnc_quota;
  TFlowPanel* FlowPanel_grbx_pos_sgnc_vel;
  TFlowPanel* FlowPanel_grbx_pos_sgnc_acc;
  Vc1FieldCombo* DisengageType = nullptr;
  Vc1FieldCombo* PositionType = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
  void ResolveLists() override;
  void BuildCycle(Vc2RequestCycle& cycle) override;
};

// A member of the family for one control (the frame class of a unit).
template <class Page, Vc1GearboxBus kBus>
class TVC1GearboxFrameOf : public Page {
 public:
  TVC1GearboxFrameOf(TComponent* owner, uint8_t view) : Page(owner, view, kBus) {}
};

// The watch list of a page of the family: 0 main, 1 engaging, 2 disengaging.
Vc2WatchList& Vc1GearboxList(Vc1GearboxBus bus, unsigned page);

// The six units: "Asse Elettrico" with its children "Aggancio" and
// "Sgancio", in the "CanOpen CiA402" folder (CANopen control) and in the
// "ModBus" and "Tipo Controllo" folders (Modbus and I/O control).
using TVC1Frame_CanDS402_GearBox = TVC1GearboxFrameOf<TVC1GearboxFrame, Vc1GearboxBus::Cia402>;
using TVC1Frame_CanDS402_GearBox_aggc = TVC1GearboxFrameOf<TVC1GearboxEngageFrame, Vc1GearboxBus::Cia402>;
using TVC1Frame_CanDS402_GearBox_sgnc = TVC1GearboxFrameOf<TVC1GearboxDisengageFrame, Vc1GearboxBus::Cia402>;
using TVC1Frame_mdb_gearbox = TVC1GearboxFrameOf<TVC1GearboxFrame, Vc1GearboxBus::Modbus>;
using TVC1Frame_mdb_gearbox_aggc = TVC1GearboxFrameOf<TVC1GearboxEngageFrame, Vc1GearboxBus::Modbus>;
using TVC1Frame_mdb_gearbox_sgnc = TVC1GearboxFrameOf<TVC1GearboxDisengageFrame, Vc1GearboxBus::Modbus>;

#define VC1_GEARBOX_UNIT(page, Frame)                          \
  namespace VC1Frm_##page {                                    \
  Vc2PageUnit& Unit();                                         \
  }                                                            \
  inline Frame* VC1Frame_##page(uint8_t view = 0) {            \
    return Vc2PageInstance<Frame>(VC1Frm_##page::Unit(), view); \
  }
VC1_GEARBOX_UNIT(CanDS402_GearBox, TVC1GearboxFrame)
VC1_GEARBOX_UNIT(CanDS402_GearBox_aggc, TVC1GearboxEngageFrame)
VC1_GEARBOX_UNIT(CanDS402_GearBox_sgnc, TVC1GearboxDisengageFrame)
VC1_GEARBOX_UNIT(mdb_gearbox, TVC1GearboxFrame)
VC1_GEARBOX_UNIT(mdb_gearbox_aggc, TVC1GearboxEngageFrame)
VC1_GEARBOX_UNIT(mdb_gearbox_sgnc, TVC1GearboxDisengageFrame)
#undef VC1_GEARBOX_UNIT

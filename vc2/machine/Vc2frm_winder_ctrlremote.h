// Winder remote-control page ("Controllo remoto" under "Avv/Svol/Guida").
// In a winder (role 0) it edits the data the winder holds for its remote
// unwinder and wire guide, and the two switches that hand those data over;
// in an unwinder or a wire guide it shows the data as the drive received
// them from its winder, in locked editors, with the state of the remote
// control the drive reports (winder status bits 0 and 1).
#pragma once
#include <cstdint>
#include <vector>

#include "vc2/machine/Vc2MachinePage.h"
#include "vc2/machine/Vc2frm_winder.h"

// Which groups the page shows: a winder by its application type (0 the
// unwinder's, 1 the wire guide's, any other both), an unwinder its own, a
// wire guide its own; `known` is false for a role outside 0..2 (the page
// is left as it is).
struct WinderRemoteGroups {
  bool known = false;
  bool unwinder = false;
  bool wireGuide = false;
};
WinderRemoteGroups WinderRemoteGroupsOf(uint16_t role, uint16_t applicationType);

class TVC2Frame_Winder_CtrlRemote : public TVC2MachinePageFrame {
 public:
  TVC2Frame_Winder_CtrlRemote(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Controllo_remoto_avvolgitore;
  TPanel* Panel_Winder_Mode;
  TPanel* Panel_Winder_Mode_dat;
  TGroupBox* GroupBox_Svolgitore;
  TPanel* Panel_CtrlRemSvolg;
  TCheckBox* CheckBox_CtrlRemSvolg;
  TPanel* Panel_CtrlRemSvolg_on_off;
  TPanel* Panel_flg_CtrlRemSvolg;
  TFlowPanel* FlowPanel_BallRif;
  TFlowPanel* FlowPanel_kp;
  TFlowPanel* FlowPanel_ki;
  TPanel* Panel_DancerVoltMis_str;
  TPanel* Panel_DancerVoltMis_dat;
  TPanel* Panel_SvolgitoreVelMis_str;
  TPanel* Panel_SvolgitoreVelMis_dat;
  TGroupBox* GroupBox_Guidafilo;
  TPanel* Panel_CtrlRemGuidaf;
  TCheckBox* CheckBox_CtrlRemGuidaf;
  TPanel* Panel_CtrlRemGuidaf_on_off;
  TPanel* Panel_flg_CtrlRemGuidaf;
  TFlowPanel* FlowPanel_PosDeltaAvvolgitore;
  TFlowPanel* FlowPanel_GuidafiloQuotaMax;
  TFlowPanel* FlowPanel_GuidafiloQuotaMin;
  TFlowPanel* FlowPanel_PosStep;
  TFlowPanel* FlowPanel_pos_speed;
  TFlowPanel* FlowPanel_GdfRound;
  TFlowPanel* FlowPanel_GuidaFiloJogVel;
  TFlowPanel* FlowPanel_SfasaVel;
  TPanel* Panel_hp_modo;
  TComboBox* ComboBox_hp_modo;
  TPanel* Panel_hp_modo_dat;
  TPanel* Panel_ModoGuidafilo;
  TComboBox* ComboBox_ModoGuidafilo;
  TPanel* Panel_ModoGuidafilo_dat;
  TPanel* Panel_GuidafiloPosMis_str;
  TPanel* Panel_GuidafiloPosMis_dat;
  TPanel* Panel_GuidafiloCorMis_str;
  TPanel* Panel_GuidafiloCorMis_dat;
  TPanel* Panel_GuidafiloVelMis_str;
  TPanel* Panel_GuidafiloVelMis_dat;

  // The three unwinder editors and the eight wire-guide editors, in the
  // order of their groups.
  PageEditor* UnwinderEditor(int i) const { return Editors()[i].get(); }
  PageEditor* WireGuideEditor(int i) const { return Editors()[3 + i].get(); }
  TMemo* MemoOf(int editor) const;

  uint16_t Flags() const { return ImageU16(Vc2Fields::kWinderFlags.offset); }
  uint16_t Role() const { return ImageU16(Vc2Fields::kMode.offset); }

  void WinderRemoteLayout();
  void CheckBox_CtrlRemSvolgClick(TObject*);
  void CheckBox_CtrlRemGuidafClick(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  // A refused list passes the turn to the other one.
  bool SkipsRefusedRequest() const override { return true; }

 private:
  void ShowFlags();
  void ShowRemote(bool all);
  void ShowStatus();
  void SwitchClicked(TCheckBox* box, TPanel* onOff, unsigned bit);
  template <class T>
  void Add(TFlowPanel* host, const DictImageField& f, int width);
  std::vector<TMemo*> memos_;
  std::vector<TUpDown*> upDowns_;
};

PAGE_UNIT_ACCESS(Vc2frm_Winder_CtrlRemote, TVC2Frame_Winder_CtrlRemote, VC2Frame_Winder_CtrlRemote)

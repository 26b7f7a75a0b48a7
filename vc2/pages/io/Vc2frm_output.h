// Digital outputs page: for each output of the drive model whether it
// follows its drive function or the fieldbus (bits 4..10 of Drive flag1),
// the function it carries (one code field per output, named by the output
// function lists of vc2/main/logic/Vc2IoNames.h, shared with the main
// frame's output picture), the parameters of the functions that need them,
// the shared terminal of model 1 (bit 6 of Setting flags 2) and the brake
// check (bit 8), plus the live output word and the brake displacement.
#pragma once
#include "pages/OutputRows.h"
#include "vc2/main/logic/Vc2IoNames.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_output : public TPageFrame, public OutputPageRows {
 public:
  TVC2Frame_output(TComponent* owner, uint8_t view);

  TPanel* Panel_set_bsk_out2_analog2;
  TComboBox* ComboBox_set_bsk_out2_analog2;
  TPanel* Panel_var_flg_set_bsk_out2_analog2;
  TPageControl* PageControl_output;
  TTabSheet* TabSheet_speed0;
  TTabSheet* TabSheet_motbrake;
  TTabSheet* TabSheet_pos_freq;
  TTabSheet* TabSheet_out_time;
  TFlowPanel* FlowPanel_vel0set_win;
  TFlowPanel* FlowPanel_vel0set_dtime;
  TPageControl* PageControl_mot_brake_par;
  TTabSheet* TabSheet_mot_brake_set;
  TTabSheet* TabSheet_mot_brake_ctrl;
  TFlowPanel* FlowPanel_time_brake_on;
  TFlowPanel* FlowPanel_time_brake_off;
  TFlowPanel* FlowPanel_decel;
  TFlowPanel* FlowPanel_vel_brake_on;
  TFlowPanel* FlowPanel_brake_cor_offset;
  TPanel* Panel_row_mot_brake_pos_chk;
  TCheckBox* CheckBox_mot_brake_pos_chk;
  TPanel* Panel_mot_brake_pos_chk_on_off;
  TPanel* Panel_flg_mot_brake_pos_chk;
  TFlowPanel* FlowPanel_mot_brake_pos;
  TFlowPanel* FlowPanel_mot_brake_pos_warning;
  TFlowPanel* FlowPanel_mot_brake_limite_cor;
  TPanel* Panel_mot_brake_delta_pos_mis_str;
  TPanel* Panel_mot_brake_delta_pos_mis_dat;
  TPanel* Panel_freq_pos_div_out;
  TComboBox* ComboBox_freq_pos_div_out;
  TPanel* Panel_flg_freq_pos_div_out;  // unused flag slot of the divider row
  TPanel* Panel_out_col1;
  TFlowPanel* FlowPanel_out_time[kOutputs];  // FlowPanel_out_time0 .. 6

  // Handlers.
  void ComboBox_outsetChange(int output);
  void ComboBox_config_outChange(int output);
  void ComboBox_set_bsk_out2_analog2Change(TObject* sender);
  void CheckBox_mot_brake_pos_chkClick(TObject* sender);
  void ComboBox_freq_pos_div_outChange(TObject* sender);
  void TabSheet_speed0Show(TObject* sender);
  void TabSheet_motbrakeShow(TObject* sender);
  void TabSheet_mot_brake_setShow(TObject* sender);
  void TabSheet_mot_brake_ctrlShow(TObject* sender);
  void TabSheet_out_timeShow(TObject* sender);

  // Page-internal steps.
  void FillFunctionLists();
  void LayoutOutputs();
  void ShowConfigWord();
  void ShowFunctionTab(uint16_t code);
  void ReleaseSwitchFunction(int output, uint16_t code);
  // The list (0, 1 or 2) that fills an output's combo box on the current
  // drive model.
  static unsigned ListOf(int output);
  // Outputs of the current drive model: 2, 3 or 7.
  static int OutputCount();
  // The image offset of an output's function code.
  static uint32_t CodeOffset(int output);
  uint16_t Code(int output) const { return ImageU16(CodeOffset(output)); }

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;
  void ResolveLists() override;

 private:
  void RangeTestAtLoad();
  void MarkIoPicture();
  void ReshowEditors(std::initializer_list<TWinControl*> hosts);
  uint16_t shownOutputs_ = 0;
  int16_t shownDelta_ = 0;
};

namespace Vc2frm_output {
PageWatchList& ListA();
PageWatchList& ListB();
}  // namespace Vc2frm_output
PAGE_UNIT_ACCESS(Vc2frm_output, TVC2Frame_output, VC2Frame_output)

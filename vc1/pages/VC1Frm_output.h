// "Output" (under "Setup Avanzato"): the function of each digital output of
// a VC1 drive, chosen from lists that depend on the drive model
// (DriveModelBits of Settings.Vc1Options: Out 2 exists only for model bits
// 8, Out 1 offers "Secure Disable" except for model bits 0), and the
// parameters of the functions that need them on four tabs: the zero-speed
// window, the motor brake, the speed of the frequency output and the
// divider of the encoder frequency output. The view-0 instance polls the
// list of the tab shown. A stored code the shown list does not hold is
// reported and reset to 0 when the live page loads. User-interface thread
// only.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

// The function lists are the main frame's output display's
// (vc1/main/logic/Vc1RemoteRules.h): the combo of output n lists
// Vc1OutputFunction(n, model, 0, 1, ...) as "[" index "] " name.
// The number of functions output 0..2 offers for DriveModelBits (0, 8, 16,
// 24); 0 for Out 2 except for model bits 8.
uint16_t Vc1OutputFunctionCount(int output, unsigned modelBits);
// "[" index "] " name in the UI language; empty beyond the list.
UnicodeString Vc1OutputFunctionItem(int output, unsigned modelBits, uint16_t index);

class TVC1Frame_output : public TVC1PageFrame {
 public:
  static constexpr int kOutputs = 3;
  TVC1Frame_output(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_Output;
  TPanel* Panel_outset[kOutputs];  // Panel_out0set .. Panel_out2set
  TComboBox* ComboBox_outset[kOutputs];
  TPageControl* PageControl_output;
  TTabSheet* TabSheet_speed0;
  TTabSheet* TabSheet_motbrake;
  TTabSheet* TabSheet_freq_1kHz;
  TTabSheet* TabSheet_pos_freq;
  TFlowPanel* FlowPanel_vel0set_win;
  TFlowPanel* FlowPanel_vel0set_dtime;
  TFlowPanel* FlowPanel_time_brake_on;
  TFlowPanel* FlowPanel_time_brake_off;
  TFlowPanel* FlowPanel_decel;
  TFlowPanel* FlowPanel_vel_brake_on;
  TFlowPanel* FlowPanel_speed_1kHz;
  TPanel* Panel_freq_pos_div_out;
  TComboBox* ComboBox_freq_pos_div_out;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;
  void ResolveLists() override;

  void ComboBox_outsetChange(int output);
  void ComboBox_freq_pos_div_outChange(TObject*);
  void TabSheetShow(TObject* sheet);

  static uint32_t CodeOffset(int output);

 private:
  int ShownOutputs() const;
  void FillFunctionLists();
  void CheckStoredCodes();
  void ShowTabOf(int output, uint16_t code);
};

namespace VC1Frm_output {
// The list of a tab 0..3.
PageWatchList& TabList(int tab);
}  // namespace VC1Frm_output
PAGE_UNIT_ACCESS(VC1Frm_output, TVC1Frame_output, VC1Frame_output)

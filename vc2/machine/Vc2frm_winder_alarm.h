// The winder's alarm pages, children of "Avv/Svol/Guida":
//   - "Modo Allarmi": the drive-communication alarm (stored or reset by
//     itself), the velocity-error supervision of winder and unwinder and
//     the fault reaction with its deceleration ramp (bits 2, 6 and 7 of
//     the winder flags and four editors);
//   - "Allarmi remoti": in a winder, the 32 alarm bits of the remote
//     unwinder and of the remote wire guide, as the winder reports them,
//     in two grids. A grid shows states only where the winder's
//     application type has that remote drive.
#pragma once
#include <cstdint>

#include "vc2/machine/Vc2MachinePage.h"
#include "vc2/machine/Vc2frm_winder.h"
#include "vc2/pages/alarms/Vc2frm_alarmbits.h"

class TVC2Frame_Winder_AlarmMode : public TVC2MachinePageFrame {
 public:
  TVC2Frame_Winder_AlarmMode(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_alarm_mode;
  TPanel* Panel_ModeAlarmCom;
  TComboBox* ComboBox_ModeAlarmCom;
  TPanel* Panel_flg_ModeAlarmCom;
  TGroupBox* GroupBox_vel_error_setting;
  TPanel* Panel_EnableVelError;
  TCheckBox* CheckBox_EnableVelError;
  TPanel* Panel_EnableVelError_on_off;
  TPanel* Panel_flg_EnableVelError;
  TFlowPanel* FlowPanel_VelFaultWin;
  TFlowPanel* FlowPanel_VelFaultTime;
  TGroupBox* GroupBox_rampe_fault;
  TPanel* Panel_FaultReaction;
  TComboBox* ComboBox_FaultReaction;
  TPanel* Panel_flg_FaultReaction;
  TFlowPanel* FlowPanel_EmergDecel;
  TFlowPanel* FlowPanel_EmergTimeRound;

  void CreateEditors() override;
  void TextsPage() override;
  void AfterTexts() override;
};

// Which grids of the remote-alarm page show states: the unwinder's for a
// winder (role 0) of application type 0 or 2, the wire guide's for a
// winder of type 1 or 2.
struct WinderRemoteGrids {
  bool unwinder = false;
  bool wireGuide = false;
};
WinderRemoteGrids WinderRemoteGridsOf(uint16_t role, uint16_t applicationType);

class TVC2Frame_Winder_AlarmRemote : public TVC2MachinePageFrame {
 public:
  TVC2Frame_Winder_AlarmRemote(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_allarmi_remoti;
  TPageControl* PageControl_AlarmRemote;
  TTabSheet* TabSheet_Svolgitore;
  TTabSheet* TabSheet_Guidafilo;
  TPanel* Panel_SvolgitoreAlarm_str;
  TPanel* Panel_SvolgitoreAlarm_dat;
  TPanel* Panel_GuidafiloAlarm_str;
  TPanel* Panel_GuidafiloAlarm_dat;
  TStringGrid* StringGrid_SvolgitoreAlarm;
  TStringGrid* StringGrid_GuidafiloAlarm;
  // The frame's own alarm names: the drive's, rows 29 and 30 those of the
  // winding line whatever the machine function in force.
  Vc2AlarmNameTable Names{};
  // How often the page asked a grid to be painted again (0 unwinder, 1
  // wire guide).
  uint32_t GridRepaints[2] = {0, 0};

  uint32_t UnwinderWord() const;
  uint32_t WireGuideWord() const;
  // True when the grid (0 unwinder, 1 wire guide) shows states.
  bool ShowsStates(int grid) const;
  Vc2AlarmCell Cell(int grid, int col, int row) const;
  void WinderAlarmLayout();

  void StringGrid_SvolgitoreAlarmDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState);
  void StringGrid_GuidafiloAlarmDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState);

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void Repaint(int grid);
  void ShowWord(int grid);
  bool shownLive_[2] = {false, false};  // the value panels show the words (not "-----")
};

PAGE_UNIT_ACCESS(Vc2frm_Winder_AlarmMode, TVC2Frame_Winder_AlarmMode, VC2Frame_Winder_AlarmMode)
PAGE_UNIT_ACCESS(Vc2frm_Winder_AlarmRemote, TVC2Frame_Winder_AlarmRemote, VC2Frame_Winder_AlarmRemote)

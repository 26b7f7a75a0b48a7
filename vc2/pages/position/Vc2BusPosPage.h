// The positioner page of the buses that select the drive's position table
// by an index word (image 7330): the Profinet page ("Profidrive >
// Posizionatore", MDI or traversing blocks) and the EtherNet/IP page
// ("Ethernet-IP > Posizionatore", single position or table). One frame,
// configured by the bus (BusPosConfig): bit 15 of 7330 chooses the single
// layout (one target with speed, acceleration, deceleration, 460 x 490)
// or the table layout (the shared position-table grid,
// vc2/pages/position/Vc2PosTableGrid.h, filling the host); bits 0..9 of 7330 are
// the selected entry, edited 0..64 in the table layout. Profile type and
// rounding (jerk or time) have a combo in each layout, kept in step.
// Polls every 25 ms: one list in the single layout, the table list and
// the two 640-byte halves of the table in turn in the table layout.
//
// The servo-cylinder positioner of CANopen and EtherCAT (BusPosKind::CanOpen)
// is the same frame on other fields: the mode byte 5746 (0 single, 1
// table; any other value shows the table and polls nothing), the entry
// byte 5747 in a dictionary editor (0..63), the CiA 402 profile type 7138
// (-1, 0, 3), rounding by bit 2 of byte 7185 and the end-of-position mode
// 1796 of the table.
//
// Each bus's unit (vc2/fieldbus/profi/Vc2frm_PrfNet_Pos,
// vc2/fieldbus/eip/Vc2frm_EIP_Position, vc2/machine/Vc2frm_pistone_pos_ecat)
// owns its lists and object reads and hands them over in its configuration.
// User-interface thread only.
#pragma once
#include <memory>
#include <string>

#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/position/Vc2PosTableGrid.h"
#include "vc2/pages/position/Vc2PosTablePoll.h"

enum class BusPosKind : uint8_t { Profinet, EtherNetIp, CanOpen };

struct BusPosConfig {
  BusPosKind Kind;
  uint16_t ControlSource;  // the bus's ControlSource (4, 6; 2 for CANopen and EtherCAT)
  PosGridVariant Variant;
  const LangText4* ModeItems;        // two: bit 15 of 7330 clear (table), set (single)
  const LangText4* ModeCaption;      // mode combo's caption after the address
  const LangText4* ModeChkCaption;   // the drive's mode, after the address of the -chk value
  const LangText4* SelectCaption;    // selection editor
  const LangText4* SelectChkCaption; // the drive's selection
  const LangText4* SingleTitle;
  const LangText4* TableTitle;
  const DictLiveField* Position;     // the measured position the bus shows
  const DictLiveField* Velocity;     // the measured velocity the bus shows
  PageWatchList* SingleList;
  PageWatchList* TableList;
  PageObjectRead* Half1;  // records 0..31
  PageObjectRead* Half2;  // records 32..63
};

class TVC2BusPosFrame : public TVC2PosTablePollFrame {
 public:
  TVC2BusPosFrame(TComponent* owner, uint8_t view, const BusPosConfig& config);
  ~TVC2BusPosFrame() override;

  const BusPosConfig& Config;

  TPanel* ToolBar_uno;
  TPanel* Panel_pos_mode;
  TComboBox* ComboBox_pos_mode;
  TPanel* Panel_pos_mode_fb;
  TPanel* Panel_pos_mode_fb_dat;

  // Single layout.
  TPanel* Panel_TabSheet_one;
  TGroupBox* GroupBox_singola_quota;
  TPanel* Panel_tipo_single_inedge_or_cont;  // EtherNet/IP only
  TComboBox* ComboBox_tipo_single_inedge_or_cont;
  TPanel* Panel_flgx_tipo_single_inedge_or_cont;
  TPanel* Panel_mdi_mod_str;  // Profinet only
  TSpeedButton* SpeedButton_prf_pos_ass_relativ;
  TPanel* Panel_mdi_mod_dat;
  TPanel* Panel_pos_profile_type_one;
  TComboBox* ComboBox_pos_profile_type_one;
  TFlowPanel* FlowPanel_pos_rif;
  TFlowPanel* FlowPanel_pos_speed;
  TFlowPanel* FlowPanel_pos_accel;
  TFlowPanel* FlowPanel_pos_decel;
  TPanel* Panel_rounding_mode_one;
  TComboBox* ComboBox_pos_jerk_time_one;
  TPanel* Panel_flgx_pos_jerk_time_one;
  TFlowPanel* FlowPanel_pos_jerk_one;
  TFlowPanel* FlowPanel_pos_time_smooth_one;
  TPanel* Panel_pos_one_mis_str;
  TPanel* Panel_pos_one_mis_dat;
  TPanel* Panel_pos_one_error_str;
  TPanel* Panel_pos_one_error_dat;
  TPanel* Panel_velocity_actual_value_one_str;
  TPanel* Panel_velocity_actual_value_one_dat;

  // Table layout.
  TPanel* Panel_TabSheet_tab;
  TGroupBox* GroupBox_tabella_quote;
  TPanel* Panel_select_cicli;
  TFlowPanel* FlowPanel_pos_num_set;
  TPanel* FlowPanel_pos_num;
  TPanel* Panel_pos_prog_num;
  TPanel* Panel_pos_num_str;
  TPanel* Panel_pos_num_dat;
  TPanel* Panel_pos_profile_type_tab;
  TComboBox* ComboBox_pos_profile_type_tab;
  TPanel* Panel_rounding_mode_tab;
  TComboBox* ComboBox_pos_jerk_time_tab;
  TPanel* Panel_flgx_pos_jerk_time_tab;
  TFlowPanel* FlowPanel_pos_jerk_tab;
  TFlowPanel* FlowPanel_pos_time_smooth_tab;
  TPanel* Panel_pos_tab_mis_str;
  TPanel* Panel_pos_tab_mis_dat;
  TPanel* Panel_pos_tab_error_str;
  TPanel* Panel_pos_tab_error_dat;
  TPanel* Panel_velocity_actual_value_tab_str;
  TPanel* Panel_velocity_actual_value_tab_dat;
  TPanel* Panel_mode_end_quota = nullptr;  // CanOpen only
  TComboBox* ComboBox_mode_end_quota = nullptr;
  TGroupBox* GroupBox_table;
  std::unique_ptr<Vc2PosTableGrid> Grid;

  // Editors the layouts show by name.
  MemoUpDwx<int32_t>* TargetEditor = nullptr;
  MemoUpDwx<uint32_t>* JerkOne = nullptr;
  MemoUpDwx<uint32_t>* JerkTab = nullptr;
  MemoUpDwx<uint16_t>* TimeOne = nullptr;
  MemoUpDwx<uint16_t>* TimeTab = nullptr;
  MemoUpDwx<uint16_t>* SelectEditor = nullptr;

  // Frame state.
  uint16_t BlockNumberSet = 0;       // the selection editor's value (bits 0..9 of 7330)
  uint16_t ShownOperatingMode = 0;   // Profinet: 7328 as last seen
  int GridFitRows = 0, GridFitRest = 0;

  bool SingleMode() const;
  uint16_t Selection() const;
  PosGridContext GridContext() const;
  // Sets bits 0..9 of 7330 of the frame's view (bits 10..15 kept); the
  // selection editor writes it on the live view as it hands its value over.
  void TakeSelection(uint16_t value);
  bool CanOpen() const { return Config.Kind == BusPosKind::CanOpen; }
  // The mode item of the image (CanOpen: the mode byte itself).
  int ModeItem() const;
  // Profile type: its field and the combo item of the image.
  uint32_t ProfileOffset() const;
  int ProfileItem() const;
  // Rounding by time (else by jerk): its field and bit.
  uint32_t RoundingOffset() const;
  bool RoundingByTime() const;
  void SetRoundingByTime(bool time);

  // Handlers.
  void ComboBox_pos_modeChange(TObject*);
  void ComboBox_tipo_single_inedge_or_contChange(TObject*);
  void ComboBox_pos_jerk_timeChange(TObject* sender);
  void ComboBox_pos_profile_typeChange(TObject* sender);
  void SpeedButton_prf_pos_ass_relativClick(TObject*);
  void ComboBox_mode_end_quotaChange(TObject*);

  void ApplyMode();
  void ShowRounding();
  void ShowFlagWords();
  void LayoutCyclePanel();
  void ShowMdiMod();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  bool PollsSingle() const override { return SingleMode(); }
  // A CANopen mode byte the page does not know polls nothing.
  bool PollsNothing() const override;
  // CanOpen: 985 x 750, resizable, in the table layout (the others keep
  // the unit's size mode).
  void PageExtent(int& height, int& width) const override;
  int PageSizeMode() const override;

 private:
  void RelayoutToolbars() const;
  void RefreshCanOpenSettings();
  std::unique_ptr<MemoUpDwx<uint16_t>> selectEditor_;
};

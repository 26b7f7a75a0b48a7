// The positioner frame of I/O and Modbus control that the Modbus
// positioner page (vc2/fieldbus/modbus/Vc2frm_mdb_pos) and the
// servo-cylinder positioner page (vc2/machine/Vc2frm_pistone_pos_iomdb)
// share: the mode combo of a mode word, the start type (bit 3 of position
// flag 2), the roles of the two analog inputs (bits 2 and 3 of drive flag
// 1), the single position's type (bit 5 of position flag 1), the single
// layout's target, speed and ramps, and in the table modes the 64-record
// position table in the shared grid (vc2/pages/position/Vc2PosTableGrid.h) with
// the selection index and position number. Single modes keep the page's
// measured size (PageSize mode 3); the table modes report 750 high and
// 985 wide, or as wide as their column set where that is wider, mode 2.
// Polls every 25 ms: one list in the single modes; in the table modes
// a shorter list and the two 640-byte halves of the table in turn; a mode
// the page does not know polls nothing.
//
// A page gives its differences in an IoPosLine (mode word and texts, which
// modes are single, which show the selection index, its lists) and
// overrides the hooks for what it alone shows (the Modbus page's analog
// position and cycle settings, the cylinder's pressure). Each page's unit
// owns its lists and object reads. User-interface thread only.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/position/Vc2PosTableGrid.h"
#include "vc2/pages/position/Vc2PosTablePoll.h"

// The role combo of analog input `input` (0 or 1) of the drive: the analog
// input itself, or the digital input it stands for (8 and 9 on the large
// models, 6 and 7 on the others), chosen by bit 2 + input of drive flag 1
// (`driveFlag1`). Also the Modbus main-speed page's.
void Vc2FillAnalogRoleCombo(TComboBox* combo, unsigned input, uint16_t driveFlag1);

struct IoPosLine {
  uint32_t ModeOffset;      // the mode word (1788 Modbus, 5732 servo cylinder)
  const LangText4* Modes;   // the mode combo's items
  uint16_t ModeCount;
  uint16_t SingleModes;     // modes below this show the single layout
  uint16_t CycleModes;      // a bit per table mode that shows the cycle settings
  uint16_t IndexModes;      // a bit per mode that shows the selection index
  bool SignedCounters;      // selection index and position number shown signed
  bool KeepsSentMode;       // a mode change is copied into the as-sent image (4)
  bool StartTypeOnlyUnderModbus;  // the start type relays the tool bars only under Modbus
  int GridColumns;
  PageWatchList* SingleList;
  PageWatchList* TableList;
  PageObjectRead* Half1;  // records 0..31
  PageObjectRead* Half2;  // records 32..63
};

class TVC2IoPosFrame : public TVC2PosTablePollFrame {
 public:
  static constexpr int kTableWidth = 985;
  static constexpr int kTableHeight = 750;
  static constexpr int kRow = 28;

  // Builds the mode bar (barWidth wide) on the frame's panel.
  TVC2IoPosFrame(TComponent* owner, uint8_t view, const IoPosLine& line, int width, int height, int barWidth);
  ~TVC2IoPosFrame() override;

  const IoPosLine& Line;

  TPanel* ControlBar_pos;
  TPanel* Panel_pos_mode;
  TComboBox* ComboBox_pos_mode;
  TPanel* Panel_tipo_single_inedge_or_cont;
  TComboBox* ComboBox_tipo_single_inedge_or_cont;
  TPanel* Panel_flgx_tipo_single_inedge_or_cont;
  TPanel* Panel_set_input_an0;
  TComboBox* ComboBox_set_input_an0;
  TPanel* Panel_flgx_set_input_an0;
  TPanel* Panel_set_input_an1;
  TComboBox* ComboBox_set_input_an1;
  TPanel* Panel_flgx_set_input_an1;
  TPanel* Panel_pos_single_assol_relativ;
  TComboBox* ComboBox_pos_single_assol_relativ;
  TPanel* Panel_flgx_pos_single_assol_relativ;

  // Single layout.
  TPanel* Panel_TabSheet_one;
  TGroupBox* GroupBox_singola_quota;
  TFlowPanel* FlowPanel_pos_rif;
  TFlowPanel* FlowPanel_pos_speed;
  TFlowPanel* FlowPanel_pos_accel;
  TFlowPanel* FlowPanel_pos_decel;

  // Table layout.
  TPanel* Panel_TabSheet_tab;
  TPanel* Panel_set_select_cicli;
  TPanel* Panel_posx_mis;
  TPanel* Panel_index_select_str;
  TPanel* Panel_index_select_dat;
  TPanel* Panel_pos_num_str;
  TPanel* Panel_pos_num_dat;
  TGroupBox* GroupBox_tabella_quote;
  std::unique_ptr<Vc2PosTableGrid> Grid;

  // Frame state.
  uint16_t ShownPosMode = 0;
  uint8_t SizeMode = 3;
  int PageHeight = 0, PageWidth = 0;
  int SingleWidth = 0, SingleHeight = 0;
  int GridFitRows = 0, GridFitRest = 0;
  // Further panels that show position flag 2 beside the start type's.
  std::vector<TPanel*> Flag2Panels;
  // The cycle settings under the measures in the table layout (the cycle
  // modes of the line show them).
  TWinControl* CycleSettings = nullptr;

  // Handlers.
  void ComboBox_pos_modeChange(TObject*);
  void ComboBox_tipo_single_inedge_or_contChange(TObject*);
  void ComboBox_set_input_an0Change(TObject*);
  void ComboBox_set_input_an1Change(TObject*);
  // An analog input's role chosen in its combo: its bit of drive flag word
  // 1, the flags shown, the remote bands laid out again (they follow the
  // roles), the word sent.
  void AnalogInputRoleChange(TComboBox* combo, unsigned bit);
  void ComboBox_pos_single_assol_relativChange(TObject*);

  uint16_t Mode() const;
  bool SingleLayout() const { return Mode() < Line.SingleModes; }
  bool TableMode() const { return Mode() >= Line.SingleModes && Mode() < Line.ModeCount; }
  void ApplyMode();
  // The grid's columns for the mode and cycle mode, and the page as wide as
  // they need (never narrower than the table width).
  void SetGridColumns();
  void LayoutCyclePanel();
  void ShowFlagWords();
  void ShowDriveFlags();
  void ShowSelectionIndex();

  void LoadPage() override;
  // The selection index's and position number's labels.
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  bool PollsSingle() const override { return SingleLayout(); }
  bool PollsNothing() const override { return !SingleLayout() && !TableMode(); }
  void PageExtent(int& height, int& width) const override;
  int PageSizeMode() const override { return SizeMode; }

 protected:
  // A combo row of the page (a caption, the combo, its flag panel).
  void AddComboRow(TWinControl* parent, int top, int width, TPanel*& p, TComboBox*& c, TPanel*& flag,
                   TNotifyEvent change);
  // One of the shared handlers above, for a row the page builds.
  TNotifyEvent Shared(void (TVC2IoPosFrame::*handler)(TObject*)) { return Bind(this, handler); }
  void SetBit(uint32_t offset, unsigned bit, int item);
  // The items of a combo from their texts, and the item shown.
  static void FillItems(TComboBox* c, std::initializer_list<const LangText4*> items, int index);
  // A live value of the drive as the link keeps it.
  static uint8_t* LiveBytes(const DictLiveField& f);
  static uint16_t LiveU16(const DictLiveField& f);
  // The grid's editors and the rows that fit its group.
  void CreateGridEditors();
  // The texts both pages show: modes, start type, input roles, position type.
  void ShowCommonTexts();
  void FillInputChoices();

  // What a page alone shows. The table layout: its caption and the cycle
  // panel; the single layout: its sheets. Editors of the layout after it.
  virtual void LayTable(uint16_t mode) = 0;
  virtual void LaySingle(uint16_t) {}
  virtual void ShowModeEditors(bool table);
  // Called after the common part of LoadPage (combos, flags, grid groups).
  virtual void LoadLine() {}
  // The measured values where the view has none; after the table is
  // seeded in view 0.
  virtual void ShowNoLiveValues() = 0;
  virtual void SeedLiveValues() {}
  // Flag 2 from the drive (v) differs from the page's (mine, now v).
  virtual void RefreshFlag2(uint16_t v, uint16_t mine) { (void)v, (void)mine; }
  // In view 0 under a normal link, after the parameters, before the index.
  virtual void RefreshLive() {}

 private:
  void RelayoutToolbars() const;
};

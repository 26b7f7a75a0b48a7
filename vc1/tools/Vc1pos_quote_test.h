// Positioning test of the VC1 line ("Serie Quote"): the drive's own test
// that moves cyclically through a table of two to five targets (position,
// speed, acceleration, deceleration, jerk or profile time) kept in the live
// image at 304..403, with its flags word at 408 and the on-the-fly
// threshold at 404. The window edits that table in a grid with one
// in-cell editor, switches power and the test through the main frame's
// remote-control buttons, jogs, sets home, resets alarms and shows speed,
// position and current.
//
// While it is open the drive is under PC control in Modbus positioning
// mode with unit factors of the motor type and the jog and error values of
// the settings (+2106..+2120); every value it changed is saved when it is
// first shown and written back, without the store flag, when it goes, and
// PC control is given back only when it was not active before. After a
// link loss the user is asked before the drive is taken over again.
//
// Opened by the frame's BitBtn_pos_test and the oscilloscope's test button
// on the VC1 line (Vc1ShowPositioningTest: created once, owner the
// application, modeless); hidden by the frame's oscilloscope button;
// closed by the oscilloscope's close (Vc1ClosePosQuoteTest) and by the
// frame as the program closes. Closing arms the frame's close hold so the
// restore drains before the program may end. User-interface thread only;
// the waits of 20, 30, 100 and 200 ms block it, as the drive needs.
#pragma once
#include <cstdint>
#include <memory>

#include "commissioning/PosTestParts.h"
#include "core/forms/MemoUpDwx.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

// The drive values the test changes, as they were when it was first shown.
struct Vc1PosTestBackup {
  uint16_t ControlType = 0;      // 110
  uint16_t ModbusMode = 0;       // 466
  uint8_t Block[84] = {};        // 616..699
  uint32_t Factors[4] = {};      // 476..491
  uint32_t PositionError = 0;    // 492
  uint16_t ErrorTime = 0;        // 496
  uint16_t HomingMethod = 0;     // 712
  bool RemoteWasDown = false;    // the frame's remote button
};

// ---- window-free rules
// The image offsets the restore sends, in the order it sends them.
extern const uint16_t kVc1PosTestRestoreOrder[22];
// Whether grid cell (col, row) is a table field the editor may bind: rows
// 1..5 of the five-row table, columns 1..4, and 5 for an S-curve profile.
bool Vc1PosTestCellEditable(int col, int row, uint16_t flags);
// Cell text of the grid: heading row 0, number column 0, the table's
// values; rows past the five-row table show "-----".
UnicodeString Vc1PosTestCellText(int col, int row, const int32_t* table, uint16_t flags, bool linear);

class TVC1Form_pos_quote_test : public TForm, public PosTestControls {
 public:
  explicit TVC1Form_pos_quote_test(TComponent* AOwner);
  ~TVC1Form_pos_quote_test() override;

  // ---- components (the shared ones: PosTestControls)
  TPanel* FlowPanel_dat_grid;
  TPanel *Panel_vel_mis, *Panel_speed, *Panel_vel_unit_mis;
  TPanel *Panel_pos_mis, *Panel_giri, *Panel_offset_giro, *Panel_pos_unit_mis;
  TPanel *Panel_current_mis, *Panel_corr;
  TTimer *Timer_test, *Timer_monitor;

  // ---- editors
  std::unique_ptr<MemoUpDwx<int32_t>> CellEditor, ThresholdEditor;
  std::unique_ptr<MemoUpDwx<uint32_t>> PositionErrorEditor, JogAccEditor, JogDecEditor;
  std::unique_ptr<MemoUpDwx<uint16_t>> ErrorTimeEditor;
  std::unique_ptr<MemoUpDwx<int16_t>> JogSpeedEditor;
  Stbarx* Stbar = nullptr;

  Vc1PosTestBackup Backup;
  uint8_t CurrentRow = 0;  // 0-based, as the drive reports it
  bool LinkSeen = false;

  // ---- handlers
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void SpeedButton_power_on_offClick(TObject* Sender);
  void SpeedButton_test_on_offClick(TObject* Sender);
  void BitBtn_pos_test_resetClick(TObject* Sender);
  void SpeedButton_jog_piuClick(TObject* Sender);
  void SpeedButton_jog_menoClick(TObject* Sender);
  void BitBtn_set_homeClick(TObject* Sender);
  void BitBtn_insClick(TObject* Sender);
  void BitBtn_cancClick(TObject* Sender);
  void ComboBox_type_profiloChange(TObject* Sender);
  void ComboBox_jerk_timeChange(TObject* Sender);
  void CheckBox_enable_pos_flyClick(TObject* Sender);
  void StringGrid_pos_datiDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void StringGrid_pos_datiClick(TObject* Sender);
  void Timer_testTimer(TObject* Sender);
  void Timer_monitorTimer(TObject* Sender);
  void TabSheet_posShow(TObject* Sender);
  void TabSheet_jogShow(TObject* Sender);
  void ControlBar_mainResize(TObject* Sender);
  void BitBtn_CloseClick(TObject* Sender);

  // ---- operations
  void PosTestResetAlarm();
  void PosTestSaveDriveSettings();
  void PosTestPrepareDrive();
  void PosTestRestoreDriveSettings();
  void PosTestSetHome();
  void PosTestPlaceCellEditor(int col, int row);
  void PosTestShowMonitorValues();
  void PosTestUpdateProfileTypeEnable();
  void PosTestLayoutGridColumns();
  void PosTestLayoutMonitorUnits();
  void PosTestRefreshAll();
  void PosTestSetLanguageTexts();

  bool Linear() const { return linear_; }

 private:
  void SetRowCount(uint16_t n);
  void DrawRowMarker(TCanvas* canvas, const TRect& cell);
  bool linear_ = false;
  bool saved_ = false;      // the backup holds the drive's own values
  bool lost_ = false;       // the link was lost since it was last seen
  bool destroying_ = false;
  int profileEnabled_ = -1;
  uint32_t barState_ = 0xFFFFFFFFu;
};

extern TVC1Form_pos_quote_test* VC1Form_pos_quote_test;

// Both openers: created once and shown (a linear motor without a pole
// pitch is refused with a message).
void Vc1ShowPositioningTest();
// The frame's oscilloscope button: hidden, still open.
void Vc1HidePositioningTest();
// The oscilloscope's close and the frame's close: the hold armed, then the
// window destroyed (its destruction restores the drive).
void Vc1ClosePosQuoteTest();

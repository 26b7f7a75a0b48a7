// Positioning test of the VC2 line: the drive's own positioning function
// run from the PC over a table of two to five targets (position, speed,
// acceleration, deceleration) edited in place, with power, test, jog,
// set-home and alarm reset through the main frame's virtual inputs, and
// the measured speed, position and current beside the target the drive
// works on.
//
// For the time the window exists the drive is reconfigured: remote
// control taken, inputs I.0..I.7 given the test's functions, raw-unit
// factors, the stored targets. Everything changed is copied when the
// window is created (SaveDriveState) and written back when it goes
// (RestoreDrive), always without the store flag, so a drive restart also
// undoes the test. The restore writes back every byte it restores in the
// host (1728..3107 in chunks). When the link is down as the window goes,
// the user is told that the drive stays reconfigured until it restarts,
// and the restore runs once the link returns and the image has been read.
// A link that drops during the test is reported the same way; the main
// frame shows the window again (prepares the drive again) on reconnection.
//
// Created once by the oscilloscope's test button (OscOpenPositioningTest,
// owner the application, kept in VC2Form_pos_quote_test), modeless; the
// oscilloscope frees it when it closes (FreePosQuoteTestForm); closing the
// window frees it too. User-interface thread only; the waits of 20, 30
// and 100 ms between virtual-input messages block it, as the drive needs.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "commissioning/PosTestParts.h"
#include "core/Settings.h"
#include "core/forms/MemoUpDwx.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

// What the test changes, as it was before (host copies).
struct PosTestSavedState {
  uint16_t ControlSource = 0;  // 90
  uint16_t DriveFlags = 0;     // 88
  uint16_t ControlType = 0;    // 140
  int16_t HomingMethod = 0;    // 1640
  uint16_t RoundingTime = 0;   // 1786
  uint32_t Jerk = 0;           // 1744
  uint32_t PositionError = 0;  // 1344
  uint16_t ErrorTime = 0;      // 1352
  uint8_t Inputs[16] = {};     // 142..157
  uint32_t Factors[6] = {};    // 1304..1327
  uint8_t Block[1380] = {};    // 1728..3107: positioning parameters and targets
  bool RemoteWasDown = false;
};

// ---- window-free rules (the shared ones: commissioning/PosTestParts.h)
// Cell text of the target grid (header row 0, number column 0).
UnicodeString PosTestCellText(int col, int row, const PosTestTarget* targets, bool linear);

class TVC2Form_pos_quote_test : public TForm, public PosTestControls {
 public:
  explicit TVC2Form_pos_quote_test(TComponent* AOwner);
  ~TVC2Form_pos_quote_test() override;

  // ---- components (the shared ones: PosTestControls)
  TPanel *FlowPanel_pos_time_smooth, *FlowPanel_pos_jerk;
  TPanel *FlowPanel_pos_grid, *FlowPanel_dat_grid_u32;
  TPanel *Panel_vel_mis, *Panel_speed, *Panel_vel_unit_mis;
  TPanel *Panel_pos_mis_str, *Panel_pos_mis, *Panel_pos_unit_mis;
  TPanel *Panel_current_mis, *Panel_corr, *Panel_corr_unit;
  TPanel* Panel_debug;
  TTimer* Timer_ctrl;

  // ---- editors
  std::unique_ptr<MemoUpDwx<int32_t>> PositionEditor;  // in-cell, column 1
  std::unique_ptr<MemoUpDwx<uint32_t>> ValueEditor;    // in-cell, columns 2..4
  std::unique_ptr<MemoUpDwx<int32_t>> FlyMarginEditor, JogSpeedEditor;
  std::unique_ptr<MemoUpDwx<uint32_t>> PositionErrorEditor, JogAccEditor, JogDecEditor, JerkEditor;
  std::unique_ptr<MemoUpDwx<uint16_t>> ErrorTimeEditor, SmoothTimeEditor;
  Stbarx* Stbar = nullptr;

  uint8_t ActiveTarget = 0;
  PosTestSavedState Saved;

  // ---- handlers
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void BitBtn_CloseClick(TObject* Sender);
  void StringGrid_pos_datiDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void StringGrid_pos_datiClick(TObject* Sender);
  void BitBtn_insClick(TObject* Sender);
  void BitBtn_cancClick(TObject* Sender);
  void ComboBox_type_profiloChange(TObject* Sender);
  void ComboBox_jerk_timeChange(TObject* Sender);
  void CheckBox_enable_pos_flyClick(TObject* Sender);
  void SpeedButton_power_on_offClick(TObject* Sender);
  void SpeedButton_test_on_offClick(TObject* Sender);
  void SpeedButton_jog_piuClick(TObject* Sender);
  void SpeedButton_jog_menoClick(TObject* Sender);
  void BitBtn_pos_test_resetClick(TObject* Sender);
  void BitBtn_set_homeClick(TObject* Sender);
  void TabSheet_posShow(TObject* Sender);
  void TabSheet_jogShow(TObject* Sender);
  void ControlBar_mainResize(TObject* Sender);
  void Timer_ctrlTimer(TObject* Sender);

  // ---- own operations
  void SetLanguageTexts();
  void PlaceCellEditor(int col, int row);
  void DrawTargetMarker(TCanvas* canvas, const TRect& cell);
  void FitColumns();
  void ShowSmoothingEditor();
  void RefreshControls();
  void ShowPositionTabValues();
  void ShowJogTabValues();
  void ShowMonitorValues();
  void UpdateProfileControls();
  // Set-up of the drive.
  void SaveDriveState();
  void TakeOver();
  // False when the drive cannot be prepared (a linear motor without a pole
  // pitch); nothing has been sent then beyond the take-over.
  bool PrepareDrive();
  void RestoreDrive();
  void PulseAlarmReset();
  void SetHome();

  // The target count shown and its flags word.
  uint16_t TargetCount() const;
  bool Linear() const;
  // Set by the main frame's link watch: the user is told at the next tick.
  bool LinkLostPending = false;

 private:
  void SendFlags();
  // Bits 0..2 of the flags word := n, the grid and the counter follow, the
  // word is written.
  void SetTargetCount(uint16_t n);
  void ApplyUnits();
  bool closing_ = false;
  uint32_t linkShown_ = 0xFFFFFFFFu;
};

extern TVC2Form_pos_quote_test* VC2Form_pos_quote_test;

// The oscilloscope's test button: created once (after the take-over) and
// shown.
void OscOpenPositioningTest();
// Deletes the window (the restore runs) when it exists.
void FreePosQuoteTestForm();
// Main-frame services: the whole image was read after a (re)connection;
// the link dropped.
void PosTestImageRead();
void PosTestLinkLost();
// True while a restore waits for the link to return.
bool PosTestRestorePending();
// The main frame shuts down (before its link stops): the window goes and
// restores the drive while the link still runs.
void PosTestFrameShutdown();

// Cogging calibration: the confirmation dialog, the calibration window
// (mode 8, block 9, own procedure code 6) and the table view of the
// feedback page.
//
// The drive measures the cogging torque over one turn and sends the table
// (256 signed bytes) in chunks with block 9; the link writes them straight
// into image 0 at 264 and sets CogFlags bit 3. The window shows the table
// as it grows (grid and chart), the rotor position on the dial, and ends
// the run at state 5, on an abort (another procedure code, an alarm), on a
// failed zero search (state 1 with the search counter above 196,608: the
// abort message, then about 30 ms later one stop request and an error
// box) or on Stop. Nothing is sent back to the drive.
//
// The table view shows the table of the page's view (live or offline)
// with a vertical zoom and works without a link.
//
// Both draw into the one CoggingChart of commissioning/CalibParts.h, with the
// grid, zoom and texts the VC1 line's cogging windows share; the table
// view and the calibration window's body are built by commissioning/CogWindows.h.
#pragma once
#include <cstdint>

#include "commissioning/CogWindows.h"
#include "vc2/commissioning/Vc2CalibCommon.h"
#include "vc2/commissioning/Vc2ProcForm.h"

constexpr uint32_t kCogTableOffset = 264;

// Entry i of the table of image `view`.
int8_t CogEntry(uint8_t view, unsigned i);

// One cell of the two-column table grid for `view` (commissioning/CalibParts.h
// draws it): header "Dati" over column 1, index r - 1 in column 0, entry
// r - 1 of `view` right-aligned.
void DrawCogGridCell(TCanvas* canvas, const TRect& rect, int col, int row, uint8_t view);

class TVC2Form_tar_cog_ck : public TCogWarnForm {
 public:
  explicit TVC2Form_tar_cog_ck(TComponent* AOwner);
};
extern TVC2Form_tar_cog_ck* VC2Form_tar_cog_ck;

class TVC2Form_tar_cog : public TVC2CalibForm, public CogRunControls {
 public:
  explicit TVC2Form_tar_cog(TComponent* AOwner);
  ~TVC2Form_tar_cog() override;

  TPanel* Panel_deb1;
  TPanel* Panel_deb2;
  TPanel* Panel_deb3;
  TPanel* PanelTar_Pos_SensorStb;
  TTimer* Timer_ctrl;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_stopClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void Timer_ctrlTimer(TObject* Sender);
  void BitBtn_TerminalClick(TObject* Sender);
  void BitBtn_F1Click(TObject* Sender);
  void BitBtn_oscxClick(TObject* Sender);

  DialBlink Blink;

 private:
  void ShowTable();
};
extern TVC2Form_tar_cog* VC2Form_tar_cog;

class TVC2Form_cog_dat : public TCogDataForm {
 public:
  TVC2Form_cog_dat(TComponent* AOwner, uint8_t view);
};
extern TVC2Form_cog_dat* VC2Form_cog_dat;

// Openers: the feedback page's cogging button (after its link and alarm
// tests: the dialog, then the window) and its table button (any view).
void Vc2OpenCoggingCalibration();
void Vc2OpenCoggingTable(uint8_t view);

// The cogging windows of the VC1 line, opened modally from the feedback
// page's buttons through g_Vc1Commissioning (filled by
// Vc1InstallCoggingForms at start-up):
//   TVC1Form_tar_cog_ck  the warning before an acquisition (Continue: 1,
//                        Close: 7);
//   TVC1Form_tar_cog     the acquisition: starts procedure 8, asks for
//                        result block 9 on each tick while fewer than 10
//                        requests wait, follows the phases (1 zero search,
//                        2 acquisition, 4 done), shows the table as the
//                        link writes it into image 0 (grid and chart) and
//                        the rotor angle on the dial;
//   TVC1Form_cog_dat     the table of the view in use, grid and chart with
//                        a vertical zoom; needs no link.
// The grid, chart, zoom, angle text and texts are the VC2 line's
// (commissioning/CalibParts.h), on this line's image; the table
// window and the acquisition window's body are built by
// commissioning/CogWindows.h.
//
// Stop, a zero search past its limit (the time-out timer, one stop and
// one message per run) and closing during a run send the stop (8, 0); a
// run broken by an alarm or by the drive's procedure state only says so.
// A missing block-9 reply is a lost link (the link gives a request two
// tries): after 300 ms without it the run is reported incomplete, and as
// the stop cannot go out then, it goes out once the link is back while the
// window is open, so that a drive still turning is stopped.
//
// User-interface thread only. The link thread writes the block-9 fields of
// _VC1.Link.Results and the table under _VC1.ImageLock and sets the
// block-received link flag; the windows read and clear them here.
#pragma once
#include <cstdint>

#include "commissioning/CalibParts.h"
#include "commissioning/CogWindows.h"
#include "commissioning/DriveProcedure.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

// The acquisition runs the drives' shared procedure PROC_COGGING; its result block:
constexpr uint8_t kVc1CoggingBlock = 9;

// Flags of the run (the results' RingFlags): bit 0 started, bit 1 the zero
// search timed out, bit 2 that time-out was handled, bit 3 new table data
// (set by the link).
enum : uint8_t {
  VC1_COG_STARTED = 0x01,
  VC1_COG_SEARCH_FAILED = 0x02,
  VC1_COG_TIMEOUT_HANDLED = 0x04,
  VC1_COG_NEW_DATA = 0x08,
};

class TVC1Form_tar_cog_ck : public TCogWarnForm {
 public:
  explicit TVC1Form_tar_cog_ck(TComponent* AOwner);
};
extern TVC1Form_tar_cog_ck* VC1Form_tar_cog_ck;

class TVC1Form_tar_cog : public TForm, public CalibRunFrame, public CogRunControls, public TwoCellStatusBar {
 public:
  explicit TVC1Form_tar_cog(TComponent* AOwner);
  ~TVC1Form_tar_cog() override;

  TBitBtn* BitBtn_Terminal;
  TBitBtn* BitBtn_F1;
  TBitBtn* BitBtn_F2;
  TBitBtn* BitBtn_oscx;
  TPanel* ToolButton2;
  TPanel* Panel_debug;
  TPanel* Panel_deb1;
  TPanel* Panel_deb2;
  TPanel* Panel_deb3;
  TProgressBar* ProgressBar_tar_sensor;
  TTimer* Timer_monitor_seriale;
  TTimer* Timer_ctrl;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void SetLanguageTexts();
  void LoadChart();
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_stopClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void Timer_ctrlTimer(TObject* Sender);
  void BitBtn_TerminalClick(TObject* Sender);
  void BitBtn_oscxClick(TObject* Sender);
  // The supervision of one tick.
  void MonitorProcedure();

};
extern TVC1Form_tar_cog* VC1Form_tar_cog;

class TVC1Form_cog_dat : public TCogDataForm {
 public:
  TVC1Form_cog_dat(TComponent* AOwner, uint8_t view);
};
extern TVC1Form_cog_dat* VC1Form_cog_dat;

// Entry i of the cogging table of image `view` (0 live, 1 offline).
int8_t Vc1CogEntry(uint8_t view, unsigned i);
// One grid cell of `view`'s table (the calibration window keeps 4 pixels
// right of the value, the data window none).
void Vc1DrawCogGridCell(TCanvas* canvas, const TRect& rect, int col, int row, uint8_t view, int rightMargin);

// Openers of the feedback page (after its link and alarm tests): the
// warning, then the acquisition while the drive reports no alarm; and the
// table of a view.
void Vc1OpenCoggingCalibration();
void Vc1OpenCoggingTable(uint8_t view);
// Fills g_Vc1Commissioning's cogging entries and has the frame redraw the
// windows' status bars with its own.
void Vc1InstallCoggingForms();

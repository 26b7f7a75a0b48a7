// The VC1 position-sensor calibration window and the opener of the main
// frame's calibration entry (g_Vc1FrameServices.PositionSensorTuning, filled
// by Vc1InstallPositionSensorTuning at start-up): the settings dialog, then,
// when it ended with "Continua" and the drive still reports no alarm, this
// window, both modal.
//
// Start sends procedure 0 (poles and offset) or 5 (poles only) with 1; the
// window asks for result block 2 on each tick while fewer than 10 requests
// wait, follows the rotor on the dial and the pole count, and at phase 6
// writes the pole pairs into image 0 at 150 and, with the offset, the
// offset in hundredths of a degree at 128. The data are then marked
// changed and, as they are not in the drive yet, the user is offered to
// send the two fields.
//
// Stop, and closing the window during a run, send (0, 0) once. A run is
// bounded: no block-2 reply for BlockHoldMs, or the link lost for 300 ms,
// ends it with "Taratura Incompleta" and the stop, which goes out as soon
// as the link is up (again after a loss of 300 ms or more) while the window
// is open.
//
// User-interface thread only. The link thread writes block 2 into
// _VC1.Link.Results and the procedure state, and sets the result-block
// link flag; the window reads and clears them.
#pragma once
#include <cstdint>

#include "commissioning/CalibParts.h"
#include "commissioning/PosSensorWindows.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

constexpr uint8_t kVc1PosSensorBlock = 2;
// Drive procedures of the calibration: poles and offset (also the stop,
// with 0), poles only.
constexpr uint8_t kVc1ProcPosSensor = 0;
constexpr uint8_t kVc1ProcPosSensorPoles = 5;

// Block 2 as the link left it.
struct Vc1PosSensorBlock {
  uint8_t Phase = 0;
  uint8_t PolePairs = 0;
  uint16_t Angle = 0;  // 65536 per electrical turn
  uint8_t State = 0;   // 3 while the procedure runs
};
Vc1PosSensorBlock Vc1TakePosSensorBlock();

class TVC1Form_tar_pos_sensor : public TForm,
                                public CalibRunFrame,
                                public PosSensorRunControls,
                                public TwoCellStatusBar {
 public:
  explicit TVC1Form_tar_pos_sensor(TComponent* AOwner);
  ~TVC1Form_tar_pos_sensor() override;

  TPanel* Panel_body;
  TProgressBar* ProgressBar_tar_resolv;
  TTimer* Timer_monitor_seriale;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void SetLanguageTexts();
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_stopClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  // The supervision of one tick.
  void PosSensorMonitor();

  bool Running = false;
  bool Shown = false;
  // The stop of a run lost with the link or with its block: sent once the
  // link is up (pending), settled when the link stayed up BlockHoldMs after.
  bool StopOwed = false;
  bool StopPending = false;
  uint32_t StopSentTick = 0;
  uint32_t LastLinkTick = 0;
  uint32_t LinkUpTick = 0;
  uint32_t LastStepTick = 0;
  uint32_t LastBlockTick = 0;
  uint8_t LastPolePairs = 0;
  uint8_t LastState = 0;
  DialBlink Blink;

  // How long a run waits for a block-2 reply: the link's two tries, the
  // link-loss hold and a margin for the requests queued ahead of it.
  static uint32_t BlockHoldMs();

 private:
  void Abort();
  void SendStop();
  void OweStop();
  void SettleOwedStop(uint32_t now);
  void Finish(const Vc1PosSensorBlock& b);
};
extern TVC1Form_tar_pos_sensor* VC1Form_tar_pos_sensor;

// The opener of the main frame (after its link, alarm and feedback-type
// tests).
void Vc1OpenPositionSensorTuning();
// Fills g_Vc1FrameServices.PositionSensorTuning and has the frame redraw the
// window's status bar with its own.
void Vc1InstallPositionSensorTuning();

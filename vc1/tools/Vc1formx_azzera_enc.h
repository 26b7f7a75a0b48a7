// The zeroing windows of the VC1 line, opened modally by the feedback
// page's zeroing buttons through g_Vc1Commissioning (filled by
// Vc1InstallPhasingForms at start-up), each after the settings dialog
// (Vc1formx_azzera_enc_ck.h) ended with Continue:
//   TVC1Form_Azzera_Enc      encoder (with Halls) or Halls only: starts
//                            procedure 7 (Stop sends 0, 0), follows result
//                            block 8; the rotor is held from step 4;
//   TVC1Form_Azzera_Enc_ABS  absolute (SSI) encoder: procedure 9 (Stop
//                            sends 9, 0), block 10, held from step 2
//                            (Vc1formx_azzera_enc_abs.h).
// Both ask for their block on every tick while fewer than 10 requests
// wait, recompute the running flag from the block's procedure state (5 or
// 7), blink "Attenzione" until the rotor is held, then say once that the
// sensor may be moved, and draw the offset, the angle and the rotor dial
// (core/forms/PhaseWheel.h). They write nothing into the image, except the
// Halls-only offset editor (field 128, sent at once).
//
// Every run is bounded: a run the window started that gets no block for
// kVc1PhasingBlockHoldMs, or that loses the link for 300 ms, ends with
// "Attenzione: Taratura Incompleta!" and the stop command, sent at once or,
// when the link is down, as soon as it is back while the window is open.
// Closing the window while its run is on sends the stop once.
//
// User-interface thread only. The link thread writes the block fields of
// _VC1.Link.Results and the status under _VC1.ImageLock and sets the
// block-received link flag; the windows read and clear them here.
#pragma once
#include <cstdint>
#include <memory>

#include "commissioning/CalibParts.h"
#include "core/forms/MemoUpDwx.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Vcl.h"

enum class Vc1PhasingKind : uint8_t { Encoder, Absolute };

// A run the window started that hears no block for this long has lost its drive.
constexpr uint32_t kVc1PhasingBlockHoldMs = 300;

// What a window keeps between ticks (kept per kind for the program's life;
// FormShow and FormCreate reset what the window needs reset).
struct Vc1PhasingRun {
  bool Running = false;   // the drive reports the procedure (or Start was pressed)
  bool Owned = false;     // this window started a run it has not seen end
  bool SeenRunning = false;  // the drive has reported the owned run
  bool StopOwed = false;  // the run ended while the stop could not go out
  bool BlockPaused = false;  // no block requests after a run ended for want of them
  bool LinkSeen = false;
  int16_t ShownCurrent = 0;
  uint16_t LastOffset = 0;
  uint16_t LastAngle = 0;
  uint16_t LastHall = 0;
  uint8_t Flags = 0;  // bit 0 blink phase, bit 1 "move the sensor" shown
  uint32_t BlinkTick = 0;
  uint32_t LastGoodLink = 0;
  uint32_t LastStep = 0;
  uint32_t LastBlock = 0;
};

// The result block of a kind as the link stored it last.
struct Vc1PhasingBlock {
  uint8_t Step = 0;
  uint8_t State = 0;
  uint16_t Offset = 0;
  uint16_t Angle = 0;
};

class TVC1PhasingForm : public TForm, public PhasingAngleRows, public TwoCellStatusBar {
 public:
  TVC1PhasingForm(TComponent* AOwner, Vc1PhasingKind kind);
  ~TVC1PhasingForm() override;

  const Vc1PhasingKind Kind;

  TGroupBox* GroupBox_azzera_offset_encoder;
  TPanel* Panel_str_speed;
  TBitBtn* BitBtn_start;
  TBitBtn* BitBtn_stop;
  TBitBtn* BitBtn_close;
  TPanel* Panel_debx;  // Panel3 in the absolute window
  TToolBar* ToolBar_deb1;
  TBitBtn* BitBtn_F1;
  TBitBtn* BitBtn_F2;
  TBitBtn* BitBtn_Terminal;
  TPanel* Panel_deb1;
  TPanel* Panel_deb2;
  TPanel* Panel_deb3;
  TPanel* Panel14;
  TImage* Image_encoder_and_hall;
  TImage* Image_bar_current;
  TPanel* Panel_encoder_and_hall_indice_hall = nullptr;
  TPanel* Panel_encoder_and_hall_indice_hall_dat = nullptr;
  TStringGrid* StringGrid_encoder_and_hall_indice_hall = nullptr;
  TFlowPanel* FlowPanel_encoder_offset_only_halls = nullptr;
  TProgressBar* ProgressBar_tar_sensor;
  TRichEdit* RichEdit_taratura;
  TPanel* PanelTar_Pos_SensorStb;
  TTimer* Timer_monitor_seriale;
  std::unique_ptr<MemoUpDwx<uint16_t>> OffsetEditor;  // encoder window, field 128

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void SetLanguageTexts();
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_stopClick(TObject* Sender);
  void BitBtn_TerminalClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void StringGrid_encoder_and_hall_indice_hallDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect,
                                                      TGridDrawState State);
  // The supervision of one tick.
  void MonitorProcedure();
  // The cells and the dial when the block's offset or angle (or the Hall
  // code) changed.
  void RefreshAngles();
  // The dial of the kind: Hall code (encoder) or step (absolute).
  void DrawDial(TImage* image, uint8_t hallOrStep, uint16_t angle, uint16_t offset, bool markerFlag);
  void DrawDial(TCanvas* canvas, int width, int height, uint8_t hallOrStep, uint16_t angle, uint16_t offset,
                bool markerFlag);

  Vc1PhasingRun& Run() const;

 private:
  uint8_t Procedure() const;   // 7 or 9
  uint8_t StopProcedure() const;  // Stop's: 0 or 9
  uint8_t HeldStep() const;    // 4 or 2
  uint8_t RunningState() const;  // 5 or 7
  uint8_t Block() const;       // 8 or 10
  void DrawBar(int16_t current);
  void EndRun();
};

class TVC1Form_Azzera_Enc : public TVC1PhasingForm {
 public:
  explicit TVC1Form_Azzera_Enc(TComponent* AOwner) : TVC1PhasingForm(AOwner, Vc1PhasingKind::Encoder) {}
};
extern TVC1Form_Azzera_Enc* VC1Form_Azzera_Enc;

// The block of a kind as the link left it, and the run state of a kind.
Vc1PhasingBlock Vc1TakePhasingBlock(Vc1PhasingKind kind);
Vc1PhasingRun& Vc1PhasingRunOf(Vc1PhasingKind kind);

// Openers of the feedback page (after its link and alarm tests): the
// settings dialog, then the window while the drive reports no alarm.
void Vc1OpenEncoderPhasing();
void Vc1OpenAbsEncoderPhasing();
// Fills g_Vc1Commissioning's zeroing entries and the frame's F6 entry, and
// has the frame redraw the windows' status bars with its own.
void Vc1InstallPhasingForms();

// The AFE grid phase calibration window: starts and stops the drive's grid
// phase procedure (CMD_SET_PROC 6), polls its result block 7 every 100 ms
// while fewer than 10 messages are queued, shows the grid current and
// voltage as two bar gauges and the detected phase and inversion, and at
// the end writes them into bits 4..6 of image 0 byte 224 and reloads the
// grid phase regulator page when it exists.
//
// The run itself (buttons, link bridging of 300 ms, progress, messages) is
// the procedure-window pattern every line shares (commissioning/
// ProcWindow.h) on the AFE line (kAfeProcLine). Two things go beyond it:
// Stop stops the procedure also while an alarm is present, and a run whose
// block stops arriving for longer than the bridging (the link still there)
// ends with a message and the stop command, so that no run waits forever.
//
// Opened modally by the AFE main frame's BitBtn_tar_fasi through
// g_AfeFrameServices.ShowGridPhase (AfeInstallForms) and freed after.
// User-interface thread only; block 7 is copied under _AFE.ImageLock.
#pragma once
#include <cstdint>

#include "commissioning/ProcWindow.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

// CMD_SET_PROC code of the procedure and its result block.
constexpr uint8_t kAfeProcGridPhase = 6;
constexpr uint8_t kAfeBlockGridPhase = 7;
// Image 0 byte holding the result (low byte of the "Flags QRV" word).
constexpr uint32_t kAfeGridPhaseByte = 224;
// Full scale of the voltage gauge (V).
constexpr int32_t kAfeGridVoltageFullScale = 900;
// How long block 7 may stay away during a run with the link present.
constexpr uint32_t kAfeGridPhaseSilenceMs = 300;

// Result block 7 as last stored by the link.
struct AfeGridPhaseBlock {
  uint8_t Flags = 0;  // bits 0..1 phase index, bit 5 phases inverted
  float CurrentX = 0;
  float CurrentY = 0;
  float Voltage = 0;
  uint32_t State = 0;  // low byte below 2 while the procedure runs
  uint8_t PhaseIndex() const { return Flags & 0x03; }
  bool Inverted() const { return (Flags & 0x20) != 0; }
  bool Finished() const { return (State & 0xFF) >= 2; }
};
AfeGridPhaseBlock AfeTakeGridPhaseBlock();
// Result flags and procedure state back to 0 (Start).
void AfeResetGridPhaseBlock();

// Byte 224 with the phase index in bits 4..5 and the inversion in bit 6;
// the other bits kept.
uint8_t AfeGridPhaseResultByte(uint8_t byte, uint8_t index, bool inverted);

// The current gauge: value k x |I|, full scale and divisor k (10 for size
// codes 10 and 11, with the nominal current in tenths; 100 otherwise).
struct AfeCurrentGauge {
  int Divisor = 100;
  int32_t FullScale = 0;
  int32_t Value = 0;
};
AfeCurrentGauge AfeCurrentGaugeFor(uint8_t sizeCode, uint16_t nominalCurrent, float x, float y);
// A float of the drive as a gauge value (truncated; 0 when not finite,
// clamped to the int32 range).
int32_t AfeGaugeValue(double v);

extern const ProcLine kAfeProcLine;
extern const ProcWindowRow kAfeGridPhaseRow;

class TAfeFormTarFasi : public TForm {
 public:
  explicit TAfeFormTarFasi(TComponent* AOwner);
  ~TAfeFormTarFasi() override;

  TGroupBox* GroupBox_taratura_pos_sensor;
  TPanel* ToolBar_uno;
  TBitBtn* BitBtn_close;
  TBitBtn* BitBtn_start;
  TBitBtn* BitBtn_stop;
  TBitBtn* BitBtn_Terminal;  // development control: hidden by FormShow
  TPanel* Panel_fase_str;
  TPanel* Panel_fase_dat;
  TPanel* Panel_fase_reverse_str;
  TPanel* Panel_fase_reverse_dat;
  TImage* Image_bar_voltage;
  TImage* Image_bar_current;
  TProgressBar* ProgressBar_tar_sensor;
  TPanel* Panel_cornice_testo;
  TRichEdit* RichEdit_taratura;
  TPanel* PanelTar_Pos_SensorStb;
  TTimer* Timer_monitor_com;

  ProcRun Run;
  Stbarx* Stbar = nullptr;
  // The gauges' values as last drawn.
  float ShownCurrent = 0;
  float ShownVoltage = 0;
  // The blinking "data acquisition" line.
  uint32_t BlinkTick = 0;
  uint8_t BlinkPhase = 0;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_stopClick(TObject* Sender);
  void Timer_monitor_comTimer(TObject* Sender);

  // The texts in the UI language.
  void SetTexts();

 private:
  void DrawCurrent(float x, float y);
  void DrawVoltage(float v);
  void ShowResult(const AfeGridPhaseBlock& b);
  void Finish(const AfeGridPhaseBlock& b);
  void Blink();
  void CreateStatusBar();
  void DeleteStatusBar();
  StbarCell cellLink_;
  StbarCell cellState_;
  StbarCell* cells_[3];
};
extern TAfeFormTarFasi* AfeFormTarFasi;

// The frame's button: the window, modal, freed after.
void AfeShowGridPhaseCalibration();
// Fills the AFE frame's entries of the windows of this library. The
// program and the tests call this one installation.
void AfeInstallForms();

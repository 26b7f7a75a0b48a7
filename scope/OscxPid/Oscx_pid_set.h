// TForm_Oscx_PID: the regulator-tuning window of the oscilloscope. Seven
// gain editors (current Kp, Ki, Kd, speed Kp, Ki, Kd, position Kp) on the
// live image of the VC1 or VC2 line, written to the drive as they are
// edited; and the drive's signal generator (square, triangle or sine on
// the speed or the current reference) with its amplitude and half period
// kept in the settings. While the generator is on, the oscilloscope shows
// the preset of the chosen loop; switching it off restores the user's
// configuration saved when it was switched on. On the VC2 lines the speed
// tab also carries the drive's PID compatibility bit. What the window takes
// from the line it tunes (image, gain places, status cells, regulator
// pages, the compatibility bit, the wait on close) comes through that
// line's record, OscTuningLine.h, which the line's start-up fills.
//
// Created once by the oscilloscope's PID button (OscPidOpenWindow, owner
// the application, kept in Form_Oscx_PID), shown modeless, hidden by
// closing and freed by the oscilloscope when it closes (OscPidCloseWindow).
// The AFE line has no regulators to tune here: the window is never opened
// there. Closing while the drive reports the generator active switches it
// off and waits, bounded, until the off request has left the queue.
//
// User-interface thread only; the 2 ms monitor picks up the link state and
// the drive's status bits the link thread writes.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/forms/MemoUpDwx.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

class TForm_Oscx_PID : public TForm {
 public:
  explicit TForm_Oscx_PID(TComponent* AOwner);
  ~TForm_Oscx_PID() override;

  TPanel* ControlBar_main;
  TPanel* ToolBar_input;
  TSpeedButton *SpeedButton_wvg_power, *SpeedButton_wvg_operative;
  TBitBtn* BitBtn_wvg_reset_alarm;
  TGroupBox* GroupBox_Regolator;
  TPageControl* PageControl_pid;
  TTabSheet *TabSheet_pid_cor, *TabSheet_pid_vel, *TabSheet_pid_pos;
  // Gain editor hosts in the order of the gain table.
  std::array<TPanel*, 7> FlowPanel_PID{};
  TPanel* Panel_compatibility_pid;
  TCheckBox* CheckBox_compatibility_pid;
  TPanel* Panel_compatibility_pid_on_off;
  TGroupBox* GroupBox_waveg;
  TCheckBox* CheckBox_waveg_enable;
  TPanel* Panel_waveg_type;
  TComboBox* ComboBox_waveg_type;
  TPanel* Panel_ampz;
  TPanel *FlowPanel_ampz_vel, *FlowPanel_ampz_cor, *FlowPanel_periodo;
  TBitBtn* BitBtn_Close;
  TPanel* PanelOscxPIDStb;
  TTimer* Timer_monitor;

  std::array<std::unique_ptr<MemoUpDwx<uint16_t>>, 7> GainEditors;
  std::unique_ptr<MemoUpDwx<uint16_t>> SpeedAmplitudeEditor, CurrentAmplitudeEditor, HalfPeriodEditor;
  Stbarx* Stbar = nullptr;

  // Window state.
  uint8_t LinkReadyState = 0;
  uint8_t TestModeState = 0;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void BitBtn_CloseClick(TObject* Sender);
  void TabSheet_pid_corShow(TObject* Sender);
  void TabSheet_pid_velShow(TObject* Sender);
  void TabSheet_pid_posShow(TObject* Sender);
  void Timer_monitorTimer(TObject* Sender);
  void ComboBox_waveg_typeChange(TObject* Sender);
  void CheckBox_waveg_enableClick(TObject* Sender);
  void SpeedButton_wvg_powerClick(TObject* Sender);
  void SpeedButton_wvg_operativeClick(TObject* Sender);
  void BitBtn_wvg_reset_alarmClick(TObject* Sender);
  void CheckBox_compatibility_pidClick(TObject* Sender);
  void ControlBar_mainResize(TObject* Sender);

  void OscPidTexts();
  void OscPidResetGenerator();
  void OscPidShowAmplitudeEditor();
  void OscPidDisableGenerator();
  void OscPidUpdateControls();
  void OscPidShowCompatibility();
  void OscPidRestoreScopeConfig();
  void ShowGeneratorEditors();
  void ShowGainEditors(int first, int count);

 private:
  void SetGeneratorLook(bool enabled, bool choiceEnabled);
  bool compatibilityShowing_ = false;
};

extern TForm_Oscx_PID* Form_Oscx_PID;

// The seven (maximum, minimum) limit pairs of the VC2 line and of the VC1
// line into _OscxVar.GenLimits.
void Vc2SetPidTuningDefaults();
void Vc1PidTuneDefaults();
// The preset of the stored waveform into the live configuration, applied
// to the oscilloscope window (a running capture is stopped for the new
// channels); the oscilloscope's defaults menu calls it too.
void OscPidApplyWaveformPreset();
// When a gain was written: the regulator page shown by the main frame
// reloads from the image.
void OscPidReloadRegulatorPage();
// The oscilloscope's PID button: created once and shown; nothing on the
// AFE line. OscPidCloseWindow closes and frees it.
void OscPidOpenWindow();
void OscPidCloseWindow();
// Fills the oscilloscope's and the link facade's hooks.
void OscPidInstall();

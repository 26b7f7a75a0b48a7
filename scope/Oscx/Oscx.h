// TForm_Oscx: the oscilloscope window. Four channel panels (signal combo,
// colour, show and colour buttons), the command bar (start, stop,
// retrigger, forced trigger, clear, unzoom, time base, PID, test, print,
// preview, axes), the chart (Diagramx) with its time and FFT views, the
// cursor, scale, trigger and FFT pages and the status panel with the
// capture-state, reply-length and run-state images.
//
// One window at a time (Form_Oscx). It edits the live records of _OscxVar
// directly; the capture engine is scope/core/OscCapture. One UI tick
// (Timer_diagramx, 20 ms) drains whatever the ring holds into the chart
// and runs the monitor (command enabling, restart after a link drop,
// blink, indicators); the protocol pace stays the link's.
//
// User-interface thread only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/OscRecords.h"
#include "core/forms/MemoUpDwx.h"
#include "platform/ui/Vcl.h"

class Diagramx;
class Stbarx;

class TForm_Oscx : public TForm {
 public:
  explicit TForm_Oscx(TComponent* AOwner);
  ~TForm_Oscx() override;

  // ---- status panel
  TPanel* Panel141;
  TPanel* PanelOscxStb;
  TImage* Image_trigger_state;
  TImage* Image_buf_cmp;
  TImage* Image_stato_cmp;
  // ---- command bar
  TPanel* ToolBar_uno;
  TPanel* ToolBar_due;
  TBitBtn *BitBtn_open, *BitBtn_save, *BitBtn_cmp_start, *BitBtn_cmp_stop, *BitBtn_retrigger, *BitBtn_forza_trigger,
      *BitBtn_clear, *BitBtn_unzoom, *BitBtn_PID, *BitBtn_pos_test, *BitBtn_print, *BitBtn_preview, *BitBtn_Terminal;
  TPanel* Panel_time_cmp;
  TComboBox* ComboBox_time_cmp;
  TPanel *Panel_left_axis, *Panel_right_axis;
  TComboBox *ComboBox_index_asse_y_left, *ComboBox_index_asse_y_right;
  // ---- channels (index 0..3)
  std::array<TPanel*, 4> Panel_CH{};
  std::array<TComboBox*, 4> ComboBox_CH{};
  std::array<TShape*, 4> Shape_color_CH{};
  std::array<TSpeedButton*, 4> SpeedButton_CH{};
  std::array<TSpeedButton*, 4> SpeedButton_color_CH{};
  // ---- chart
  TPanel* Panel_graph;
  TPageControl* PageControl_scope;
  // cursors
  TTabSheet* TabSheet_cursori;
  TCheckBox *CheckBox_cursor_asseY, *CheckBox_cursor_asseT, *CheckBox_rms;
  std::array<TPanel*, 4> Panel_cursor_y1{}, Panel_cursor_y2{}, Panel_cursor_dy{}, Panel_cursor_rms{}, Panel_cursor_md{},
      Panel_cursor_nome{};
  std::array<TShape*, 4> Shape_cursor{};
  TPanel *Panel_cursor_time_nome, *Panel_cursor_time_t1, *Panel_cursor_time_t2, *Panel_cursor_time_dt;
  // scales
  TTabSheet* TabSheet_scala;
  std::array<TPanel*, 6> Panel_scala_nome{};        // 0..3 channels, 4..5 FFT traces
  std::array<TShape*, 6> Shape_scala{};
  std::array<TComboBox*, 6> ComboBox_scala_aut_fix{};
  std::array<TPanel*, 6> FlowPanel_scala_max{}, FlowPanel_scala_min{};
  // trigger
  TTabSheet* TabSheet_trigger;
  TPanel *Panel_trigger_type, *Panel_trigger_pendenza, *Panel_trigger_ch;
  TComboBox *ComboBox_trigger_type, *ComboBox_trigger_pendenza, *ComboBox_trigger_ch;
  TCheckBox *CheckBox_trigger_dynamic, *CheckBox_trigger_show;
  TGroupBox *GroupBox_trigger_axis_Y, *GroupBox_trigger_axis_X;
  TImage *Image_trigger_asse_y, *Image_time_set;
  TPanel *Panel_trigger_y_asse_set, *Panel_trigger_time_sec, *Panel_time_data_set;
  TPanel *Panel_trig_max, *Panel_trig_min, *Panel_set_level, *Panel_set_time, *Panel_buffer;
  TScrollBar* ScrollBar_time_data_set;
  // FFT
  TTabSheet* TabSheet1;
  TSpeedButton *SpeedButton_FFTx, *SpeedButton_FFT0, *SpeedButton_FFT1, *SpeedButton_color_FFT0,
      *SpeedButton_color_FFT1;
  TShape *Shape_color_FFT0, *Shape_color_FFT1;
  TPanel *Panel_fft0_ch_real, *Panel_fft0_ch_imgx, *Panel_fft1_ch_real, *Panel_fft1_ch_imgx;
  TComboBox *ComboBox_fft0_ch_real, *ComboBox_fft0_ch_imgx, *ComboBox_fft1_ch_real, *ComboBox_fft1_ch_imgx;
  TCheckBox *CheckBox_fft_cursor_asseY, *CheckBox_fft_cursor_asseF, *CheckBox_fft_rms;
  std::array<TPanel*, 2> Panel_fft_cursor_y1{}, Panel_fft_cursor_y2{}, Panel_fft_cursor_dy{}, Panel_fft_cursor_rms{},
      Panel_fft_cursor_md{}, Panel_fft_cursor_nome{};
  TPanel *Panel_cursor_freq_nome, *Panel_fft_cursor_freq_f1, *Panel_fft_cursor_freq_f2, *Panel_fft_cursor_freq_df;
  // debug
  TPanel* Panel_debug;
  TEdit* Edit_deb1;
  // menus
  TMainMenu* MainMenu1;
  TMenuItem *Menu_File, *Menu_open, *Menu_Save, *Menu_Stampa, *Menu_AnteprimadiStampa, *Menu_Chiudi, *Menu_Comandi,
      *Menu_cmp_start, *Menu_cmp_stop, *Menu_Retrigger, *Menu_forza_trigger, *Menu_clear, *Menu_unzoom,
      *Menu_Regolatori, *Menu_Impostazioni, *Menu_ImpostaCanali, *Menu_Set_default;
  TMenuItem *Menu_Config, *Menu_ConfigSave, *Menu_ConfigLoad;
  TColorDialog* ColorDialog_signal;
  TSaveDialog* SaveDialog_dati;
  TOpenDialog* OpenDialog_open;
  TTimer* Timer_diagramx;
  TTimer* Timer_buffer_overflow;

  // ---- handlers
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void BitBtn_cmp_startClick(TObject* Sender);
  void BitBtn_cmp_stopClick(TObject* Sender);
  void BitBtn_retriggerClick(TObject* Sender);
  void BitBtn_forza_triggerClick(TObject* Sender);
  void BitBtn_clearClick(TObject* Sender);
  void BitBtn_unzoomClick(TObject* Sender);
  void BitBtn_PIDClick(TObject* Sender);
  void BitBtn_pos_testClick(TObject* Sender);
  void BitBtn_TerminalClick(TObject* Sender);
  void BitBtn_printClick(TObject* Sender);
  void BitBtn_previewClick(TObject* Sender);
  void BitBtn_openClick(TObject* Sender);
  void BitBtn_saveClick(TObject* Sender);
  void Menu_ChiudiClick(TObject* Sender);
  void Menu_Set_defaultClick(TObject* Sender);
  // Capture and configuration files (OscxFiles.cpp).
  void Menu_ConfigSaveClick(TObject* Sender);
  void Menu_ConfigLoadClick(TObject* Sender);
  void ComboBox_CHChange(int channel);
  void SpeedButton_CHClick(int channel);
  void SpeedButton_scala_colorClick(int channel);
  void SpeedButton_color_FFTClick(int trace);
  void ComboBox_scala_aut_fixChange(int index);
  void ComboBox_time_cmpChange(TObject* Sender);
  void ComboBox_axisChange(TObject* Sender);
  void CheckBox_cursorClick(TObject* Sender);
  void ComboBox_trigger_typeChange(TObject* Sender);
  void ComboBox_trigger_pendenzaChange(TObject* Sender);
  void CheckBox_trigger_dynamicClick(TObject* Sender);
  void CheckBox_trigger_showClick(TObject* Sender);
  void ComboBox_trigger_chChange(TObject* Sender);
  void ScrollBar_time_data_setChange(TObject* Sender);
  void Image_trigger_asse_yMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image_trigger_asse_yMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image_trigger_asse_yMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image_time_setMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image_time_setMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image_time_setMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void DragEnd(TObject* Sender);
  void SpeedButton_FFTxClick(TObject* Sender);
  void SpeedButton_FFTnClick(int trace);
  void ComboBox_fft_chChange(TObject* Sender);
  void CheckBox_fftClick(TObject* Sender);
  void Edit_deb1KeyPress(TObject* Sender, wchar_t& Key);
  void Timer_diagramxTimer(TObject* Sender);
  void Timer_buffer_overflowTimer(TObject* Sender);
  void DropFiles(TObject* Sender, const std::vector<UnicodeString>& Files);

  // ---- window routines
  void SetLanguageTexts();
  void LayoutCommandBar();
  void ShowConfig();
  void SetChannelSignal(int channel, uint16_t index, bool force);
  void ShowChannel(int channel);
  // Print or preview of the chart, with the connected drive's model code.
  void PrintCommand(bool preview);
  void BindScaleEditors();
  void LoadTriggerPage();
  void TriggerControlsEnable();
  void BindTriggerEditors();
  void UpdateTriggerLevel();
  void RedrawTimeSet();
  void DrawLevelScale();
  void DrawCaptureState(bool force);
  void MonitorButtons();
  void MonitorIndicators();
  void DrawReplyLengthBar(int fill, int percent, bool overflow);
  void ApplySamplePeriod();
  void StartCapture();
  void ChartTick();
  // Spectra while streaming: the inputs take every batch, the transform
  // runs at most once per kFftGapMs (two 32768-point transforms per UI tick
  // cost more than the rest of the window together).
  enum class FftWork : uint8_t { None, Stream, FromChart };
  void RunFftPaced(FftWork work);
  FftWork FftPending = FftWork::None;
  uint32_t FftRunAt = 0;

  Diagramx* Chart = nullptr;
  Stbarx* Stbar = nullptr;
  uint16_t TimePosPermille = 0;
  uint16_t LevelPermille = 0;
  std::array<std::unique_ptr<MemoUpDwx<int32_t>>, 8> ScaleEditors;   // max, min of channels 0..3
  std::array<std::unique_ptr<MemoUpDwx<int32_t>>, 4> FftEditors;     // max, min of traces 0, 1
  std::unique_ptr<MemoUpDwx<int32_t>> TriggerMaxEditor, TriggerMinEditor, BufferEditor;
  std::unique_ptr<MemoUpDwx<uint16_t>> TimePosEditor, LevelEditor;

  // Indicator state.
  uint8_t RunImageState = 255;
  int32_t ReplyLengthShown = -1;  // what the reply-length bar shows (fill, percentage, colour); -1: draw it
  // The bar's last pictures by what they show: a running capture moves the
  // average among a few values on nearly every tick, and drawing the
  // percentage text each time cost more than the rest of the tick.
  struct BarPicture {
    int32_t shown = -1;
    std::unique_ptr<TBitmap> picture;
  };
  std::array<BarPicture, 8> BarPictures;
  uint8_t NextBarPicture = 0;
  uint32_t LastBlinkTick = 0;
  bool DragLevel = false, DragTime = false;
  TRect LevelHandle{}, TimeMarker{};
  bool Closing = false;
};

extern TForm_Oscx* Form_Oscx;

// The window once, then shown (main frames' oscilloscope button); the
// live configuration is repaired first and the positioning test hidden.
void OscxShowWindow();
// Closes and frees the window when it exists.
void OscxCloseWindow();
// Loads a configuration into the open window (nothing without one).
void OscxApplyConfig(const OscChannelConfig& config);
// The drive model is set (start-up, model menu, identity read): the
// catalogue the device type's line names for the model bits becomes
// current; the live channels are repaired and, when the catalogue changed,
// the open window lists its signals and shows them again.
void OscxSelectDriveModel(uint8_t deviceType, uint8_t modelBits);
// The drive's data were read after a (re)connection: the speed and
// position scales follow the motor, also in the open window.
void OscxDriveDataRead();
// The oscilloscope settings block was taken back from a drive's dictionary:
// as the window's own "defaults" command, the open window shows the live
// settings and a running capture restarts with them.
void OscxShowTakenSettings();
// Repaints the capture-state image of the open window.
void OscxDrawCaptureState(bool force);
// The drive's run state changed: cell 4 of the window's bar and the
// capture state are repainted (nothing without a window).
void OscxRunStateChanged();
// Restarts the capture in the open window (defaults, tuning window).
void OscStartCapture();
// A saved capture for the viewer ("" = empty viewer); set by the program
// to the capture viewer of the data-file units. Unset, the window says
// the function is not available yet.
extern void (*g_OscOpenCaptureViewer)(const UnicodeString& path);
// The tuning window (unset: not available yet). The positioning test and
// the terminal are the line's (OscLine, scope/core/OscLine.h).
extern void (*g_OscOpenTuningWindow)();
// What the window asks of the tuning and positioning-test windows (unset:
// nothing to do): close and free them when it closes; reapply the tuning
// preset of the chosen waveform (defaults menu while the generator is on).
struct OscToolWindowHooks {
  void (*CloseTuningWindow)() = nullptr;
  void (*ClosePositioningTest)() = nullptr;
  // The VC1 line's window (its drive is restored as it goes).
  void (*CloseVc1PositioningTest)() = nullptr;
  // The frame's oscilloscope button hides the positioning test (it stays
  // open, the scope's own Test button shows it again).
  void (*HidePositioningTest)() = nullptr;
  void (*ApplyWaveformPreset)() = nullptr;
};
extern OscToolWindowHooks g_OscToolWindows;

// The channel combo boxes: "[001] name" items drawn in a number column and
// a name column (grey while the box is disabled).
UnicodeString OscSignalItemNumber(int index);
UnicodeString OscSignalItemText(int index);
void OscDrawSignalItem(TComboBox* box, int index, const TRect& rect, TOwnerDrawState state);
// The tuning window's presets into the live configuration: A (speed loop)
// sizes channels 0 and 1 to twice the speed step and shows 1.5 s; B
// (current loop) sizes channels 2 and 3 to twice the current step of the
// rated current and shows 60 ms. The caller applies and restarts.
void OscApplyTuningPresetA();
void OscApplyTuningPresetB();

// First ".dmg" of a dropped list (extension in any case), "" for none.
UnicodeString OscFirstCaptureFile(const std::vector<UnicodeString>& files);

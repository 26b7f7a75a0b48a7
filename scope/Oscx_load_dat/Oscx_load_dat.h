// TForm_Oscx_load_dat: the capture viewer. A modal window that shows a
// capture read from a .dmg file without a drive: the four traces on a
// Diagramx chart with its FFT view, cursors and readouts, scales, colours,
// FFT sources, print, print preview and the .txt export.
//
// The viewer keeps its own records (_OscxVar.ViewerConfig, ViewerFft and
// the name block and time base of the form): nothing it changes reaches
// the oscilloscope window or the settings. A file is read into fresh
// records (scope/files) and swapped in only when it is accepted, so a
// refused file leaves the capture, configuration, caption and file name
// shown before.
//
// One window at a time (Form_Oscx_load_dat), opened by
// OscxOpenCaptureViewer. User-interface thread only; it never touches
// the capture ring.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Messaggi.h"
#include "core/OscRecords.h"
#include "core/forms/MemoUpDwx.h"
#include "platform/ui/Vcl.h"
#include "scope/files/CaptureFiles.h"

class Diagramx;
class Stbarx;

class TForm_Oscx_load_dat : public TForm {
 public:
  explicit TForm_Oscx_load_dat(TComponent* AOwner);
  ~TForm_Oscx_load_dat() override;

  // ---- menus
  TMainMenu* MainMenu1;
  TMenuItem *Menu_File, *Menu_open, *Menu_Save, *Menu_sep, *Menu_Chiudi, *Menu_Printx, *Menu_Stampa,
      *Menu_AnteprimadiStampa;
  // ---- tool bars
  TControlBar* ControlBar_main;
  TPanel *ToolBar_uno, *ToolBar_due;
  TBitBtn *BitBtn_open, *BitBtn_save, *BitBtn_print, *BitBtn_preview, *BitBtn_unzoom;
  TSpeedButton *SpeedButton_FFTx, *SpeedButton_FFT0, *SpeedButton_FFT1;
  TShape *Shape_color_FFT0, *Shape_color_FFT1;
  TPanel *Panel_left_axis, *Panel_right_axis;
  TComboBox *ComboBox_index_asse_y_left, *ComboBox_index_asse_y_right;
  std::array<TPanel*, 4> Panel_CH{}, Panel_nome_CH{};
  std::array<TSpeedButton*, 4> SpeedButton_CH{}, SpeedButton_color_CH{};
  std::array<TShape*, 4> Shape_color_CH{};
  // ---- chart and pages
  TPanel* Panel_right;
  TPanel* Panel_graph;
  TPageControl* PageControl_scope;
  TTabSheet *TabSheet_cursori, *TabSheet_scala, *TabSheet_FFT;
  // cursors: channels 0..3
  std::array<TShape*, 4> Shape_cursor{};
  std::array<TPanel*, 4> Panel_cursor_nome{}, Panel_cursor_md{}, Panel_cursor_rms{}, Panel_cursor_y1{},
      Panel_cursor_y2{}, Panel_cursor_dy{};
  TCheckBox *CheckBox_cursor_asseY, *CheckBox_cursor_asseT, *CheckBox_rms;
  TPanel *Panel_cursor_time_nome, *Panel_cursor_time_t1, *Panel_cursor_time_t2, *Panel_cursor_time_dt;
  // cursors: FFT traces 0, 1
  TGroupBox* GroupBox_fft_cursor;
  std::array<TShape*, 2> Shape_fft_cursor{};
  std::array<TPanel*, 2> Panel_fft_cursor_nome{}, Panel_fft_cursor_md{}, Panel_fft_cursor_rms{}, Panel_fft_cursor_y1{},
      Panel_fft_cursor_y2{}, Panel_fft_cursor_dy{};
  TCheckBox *CheckBox_fft_cursor_asseY, *CheckBox_fft_cursor_asseF, *CheckBox_fft_rms;
  TPanel *Panel_cursor_freq_nome, *Panel_fft_cursor_freq_f1, *Panel_fft_cursor_freq_f2, *Panel_fft_cursor_freq_df;
  // scales: 0..3 channels, 4..5 FFT traces (Panel_fft_scala0_nome is Panel_scala_nome[4], ...)
  std::array<TPanel*, 6> Panel_scala_nome{}, FlowPanel_scala_max{}, FlowPanel_scala_min{};
  std::array<TComboBox*, 6> ComboBox_scala_aut_fix{};
  std::array<TShape*, 6> Shape_scala{};
  // FFT sources
  std::array<TPanel*, 2> Panel_fft_nome{}, Panel_fft_ch_real{}, Panel_fft_ch_imgx{};
  std::array<TShape*, 2> Shape_set_fft{};
  std::array<TComboBox*, 2> ComboBox_fft_ch_real{}, ComboBox_fft_ch_imgx{};
  // hidden debug panel
  TPanel* Panel_debug;
  TBitBtn* BitBtn1;
  // status bar, dialogs
  TPanel* Panel_Oscx_Load_SBar;
  TOpenDialog* OpenDialog_open;
  TSaveDialog* SaveDialog_dati;
  TColorDialog* ColorDialog_signal;

  // ---- handlers
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ControlBar_mainResize(TObject* Sender);
  void SpeedButton_CHClick(int channel);
  void SpeedButton_FFTnClick(int trace);
  void SpeedButton_FFTxClick(TObject* Sender);
  void SpeedButton_color_CHClick(int channel);
  void ComboBox_index_asse_y_leftChange(TObject* Sender);
  void ComboBox_index_asse_y_rightChange(TObject* Sender);
  void ComboBox_scala_aut_fixChange(int index);  // 0..3 channels, 4..5 FFT traces
  void ComboBox_fft_chChange(int trace, bool imaginary);
  void TabSheet_scalaShow(TObject* Sender);
  void CheckBox_cursor_asseYClick(TObject* Sender);
  void CheckBox_cursor_asseTClick(TObject* Sender);
  void CheckBox_rmsClick(TObject* Sender);
  void CheckBox_fft_cursor_asseYClick(TObject* Sender);
  void CheckBox_fft_cursor_asseFClick(TObject* Sender);
  void CheckBox_fft_rmsClick(TObject* Sender);
  void BitBtn_unzoomClick(TObject* Sender);
  void BitBtn_printClick(TObject* Sender);
  void BitBtn_previewClick(TObject* Sender);
  void BitBtn_saveClick(TObject* Sender);
  void BitBtn_openClick(TObject* Sender);
  void Menu_ChiudiClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void DropFiles(TObject* Sender, const std::vector<UnicodeString>& Files);

  // ---- window routines
  void OscViewerDefaults();
  void OscViewerTexts();
  void OscViewerBindReadouts();
  void OscViewerApplyConfig();
  void OscViewerSetCaption(uint8_t modelCode);
  void OscViewerFftNames();
  // Reads a .dmg file and shows it when it is accepted.
  void ReadDmgFile(const UnicodeString& path);
  // A .dmg file's bytes shown when they are accepted (the message of its
  // refusal otherwise).
  void TakeDmgBytes(const std::vector<uint8_t>& bytes, const UnicodeString& path);
  // Takes an accepted capture: records, samples, caption, file name, finish.
  void ShowCapture(DmgCapture& capture, const UnicodeString& path);
  // The name a channel shows: its name-block name in the UI language when
  // the block has it, else in English.
  UnicodeString ChannelName(int channel) const;
  UnicodeString ChannelUnit(int channel) const;
  enum { kBoxLevel, kBoxTime, kBoxRms };
  void CursorBoxChanged(bool fft, int box);

  Diagramx* Chart = nullptr;
  Stbarx* Stbar = nullptr;
  // The capture's texts and time base (name block and time-base block).
  CaptureNameBlock Names{};
  CaptureTimeBase TimeBase{};
  // Scale editors: max, min of channels 0..3 (0..7), then FFT traces (8..11).
  std::array<std::unique_ptr<MemoUpDwx<int32_t>>, 12> ScaleEditors;
  bool Closed = false;
};

extern TForm_Oscx_load_dat* Form_Oscx_load_dat;

// Opens the viewer modally, with that .dmg file ("" for none), and frees
// it afterwards (the oscilloscope window's open and drop, the main frames'
// open-capture buttons and drops). A file the viewer would refuse is
// refused first, with its message, and no viewer opens.
void OscxOpenCaptureViewer(const UnicodeString& path);
// Message shown when a file holds more records than the chart.
extern const LangText4 kTxtOscCaptureCut;

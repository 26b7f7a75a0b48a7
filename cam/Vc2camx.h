// TVC2Form_Camx: the cam editor. A modal window in which the user edits
// the eight cams of the image shown (the connected drive, or the offline
// data of the data-file window) one at a time, as a table of points and as
// a chart (cam/CMxGraph): point count, curve laws (cam/CamCurves), .cam
// files, printing (cam/CamPrint), the send to the drive and its reload
// (cam/CamExchange).
//
// It works on a working copy (_AppCam.WorkCamData). On the live image the
// edits reach the drive only through a send; "Modificato" in the status
// bar says the edits differ from the drive's data, whatever the link does,
// and closing with such edits asks first. On the offline image the edits
// go into that image when the window closes. While a fieldbus master owns
// the parameters the editor is read-only and follows the drive's cams.
//
// One window at a time (VC2Form_Camx), opened by the Modbus cam page
// through the frame's OpenCamEditor, which the program's wiring points at
// Vc2ShowCamEditor; what the editor needs of the line's frame and windows
// comes through g_CamLine (cam/CamLine.h). User-interface thread only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "cam/CMxGraph.h"
#include "core/forms/MemoUpDwx.h"
#include "links/msg/PageRequests.h"
#include "platform/ui/Vcl.h"

class Stbarx;

class TVC2Form_Camx : public TForm {
 public:
  explicit TVC2Form_Camx(TComponent* AOwner);
  ~TVC2Form_Camx() override;

  // ---- menus
  TMainMenu* MainMenu1;
  TMenuItem *Menu_File, *Menu_Apri, *Menu_Salva, *Menu_Importa, *Menu_sep, *Menu_Chiudi;
  TMenuItem *Menu_Printx, *Menu_Stampa, *Menu_Anteprima;
  TMenuItem *Menu_Opzioni, *Menu_ColorePuntoSelezione1, *Menu_ColorePuntiIntervallo1;
  // ---- tool bar
  TControlBar* ControlBar_main;
  TPanel* ToolBar_main;
  TBitBtn *BitBtn_open, *BitBtn_save, *BitBtn_cam_load, *BitBtn_print, *BitBtn_preview, *BitBtn_unzoom,
      *BitBtn_cam_send;
  TSpeedButton *SpeedButton_points_show, *SpeedButton_CAM0, *SpeedButton_CAM1, *SpeedButton_color_CAM0,
      *SpeedButton_color_CAM1;
  TShape *Shape_color_CAM0, *Shape_color_CAM1;
  TPanel *Panel_nome_CAM0, *Panel_nome_CAM1;
  // ---- debug tool bar (hidden whenever the window is shown)
  TPanel* Panel_debug;
  TBitBtn *BitBtn_B1, *BitBtn_B2, *BitBtn_B3, *BitBtn_B4;
  TPanel* Panel_db1;
  // ---- chart, right column
  TPanel* Panel_graph;
  TPanel* Panel_right;
  TPanel *Panel_cam_str, *Panel_free_str, *Panel_free_dat, *Panel_count_str, *FlowPanel_count;
  TComboBox* ComboBox_cam;
  TGroupBox* GroupBox_table;
  TStringGrid* StringGrid_cam;
  TPageControl* PageControl_cam;
  TTabSheet *TabSheet_cursori, *TabSheet_scala, *TabSheet_curve;
  // cursors tab
  TCheckBox *CheckBox_cursor_asseY, *CheckBox_cursor_asseX;
  TShape* Shape_cursor;
  TPanel *Panel_cursor_y_nome, *Panel_cursor_y1, *Panel_cursor_y2, *Panel_cursor_dy;
  TPanel *Panel_cursor_x_nome, *Panel_cursor_x1, *Panel_cursor_x2, *Panel_cursor_dx;
  // scale tab
  TShape* Shape_scala;
  TPanel* Panel_scala_nome;
  TRadioButton *RadioButton_scala_aut, *RadioButton_scala_fix;
  TPanel *FlowPanel_scala_max, *FlowPanel_scala_min;
  // curve tab
  TCheckBox* CheckBox_cam_index_fz_enable;
  TPanel* Panel_fz_on_off;
  TComboBox* ComboBox_type_curve;
  TBitBtn* BitBtn_set_curva;
  TPanel *Panel_index_str, *Panel_value_str;
  std::array<TPanel*, 3> Panel_curve_row{};        // start, intermediate, end
  std::array<TPanel*, 3> FlowPanel_curve_index{};  // hosts of the index editors
  std::array<TPanel*, 3> FlowPanel_curve_value{};  // hosts of the value editors
  // status bar, timer, dialogs
  TPanel* Panel_SBar;
  TTimer* Timer_monitor;
  TOpenDialog *OpenDialog_open, *OpenDialog_open_txt;
  TSaveDialog* SaveDialog_dati_camma;
  TColorDialog* ColorDialog_cam;

  // ---- editors
  std::unique_ptr<MemoUpDwx<uint16_t>> CountEditor;
  std::unique_ptr<MemoUpDwx<int32_t>> ScaleMaxEditor, ScaleMinEditor;
  std::array<std::unique_ptr<MemoUpDwx<int32_t>>, 3> CurveIndexEditor;   // start, intermediate, end
  std::array<std::unique_ptr<MemoUpDwx<uint16_t>>, 3> CurveValueEditor;  // start, intermediate, end

  // ---- handlers
  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_openClick(TObject* Sender);
  void BitBtn_saveClick(TObject* Sender);
  void Menu_ChiudiClick(TObject* Sender);
  void BitBtn_cam_loadClick(TObject* Sender);
  void BitBtn_cam_sendClick(TObject* Sender);
  void BitBtn_printClick(TObject* Sender);
  void BitBtn_previewClick(TObject* Sender);
  void BitBtn_unzoomClick(TObject* Sender);
  void SpeedButton_points_showClick(TObject* Sender);
  void SpeedButton_CAMClick(int trace);
  void SpeedButton_color_CAMClick(int trace);
  void Menu_ColorePuntoSelezione1Click(TObject* Sender);
  void Menu_ColorePuntiIntervallo1Click(TObject* Sender);
  void CheckBox_cursor_asseYClick(TObject* Sender);
  void CheckBox_cursor_asseXClick(TObject* Sender);
  void RadioButton_scala_autClick(TObject* Sender);
  void RadioButton_scala_fixClick(TObject* Sender);
  void TabSheet_scalaShow(TObject* Sender);
  void TabSheet_curveShow(TObject* Sender);
  void CheckBox_cam_index_fz_enableClick(TObject* Sender);
  void ComboBox_type_curveChange(TObject* Sender);
  void BitBtn_set_curvaClick(TObject* Sender);
  void ComboBox_camChange(TObject* Sender);
  void StringGrid_camDrawCell(TObject* Sender, int col, int row, const TRect& rect, TGridDrawState state);
  void StringGrid_camKeyDown(TObject* Sender, WORD& key, TShiftState shift);
  void StringGrid_camKeyPress(TObject* Sender, wchar_t& key);
  void StringGrid_camSelectCell(TObject* Sender, int col, int row, bool& canSelect);
  void StringGrid_camEnter(TObject* Sender);
  void StringGrid_camExit(TObject* Sender);
  void Timer_monitorTimer(TObject* Sender);
  void ControlBar_mainResize(TObject* Sender);
  void BitBtn_B1Click(TObject* Sender);

  // ---- operations
  void SelectCam(unsigned k);
  void RebuildCamView();
  void ShowFreePoints();
  void ShowAvailablePoints();
  void RebuildIfCountChanged();
  void CommitGridCell(unsigned index);
  void ConstrainCurve();
  void ResetCurve();
  void EnableCurveControls(bool on);
  void ApplyEditRights(uint16_t rights);
  void FollowDriveCamData();
  void TrackCamModified();
  void RedrawModifiedCell();
  void RedrawFileCell();
  // Takes the cam data of the file the dialog picks, read by `read` (a cam
  // file or a text import), into the current cam.
  void TakeCamDataFrom(TOpenDialog* dialog, bool (*read)(const UnicodeString& path, uint8_t* buffer));
  // Index editor i (0 start, 1 intermediate, 2 end) and value editor i.
  void SelectCurvePoint(int i, bool moveGrid);
  void RefreshCurveValue(int i);
  void WriteCurveValue(int i);
  void ShowCurveValueAt(uint32_t index);
  void OnChartPointSelected(uint32_t index);
  void OnChartPointChanged(uint16_t value, uint32_t index);

  // ---- state
  std::unique_ptr<CMxGraph> Graph;
  Stbarx* Stbar = nullptr;
  UnicodeString FileName;
  uint16_t ViewIndex = 0;
  uint32_t LastReadTick = 0;
  uint8_t ReadStep = 0;
  bool CamViewReady = false;
  bool GridSelectActive = false;
  uint16_t CountAtRebuild = 0;
  bool GridEditing = false;  // the grid's cell editor was open at the last tick
  // The three reads that follow the drive's cams (3260/1000, 4260/1000, 5260/64).
  std::array<std::unique_ptr<PageObjectRead>, 3> CamReads;
};

extern TVC2Form_Camx* VC2Form_Camx;

// Creates the editor on cam 0..7 of the view in force, shows it modally and
// frees it (the frame's OpenCamEditor).
void Vc2ShowCamEditor(uint16_t cam);
// The frame's ApplyCamEditRights: the editor's controls follow the rights
// while it is open.
void Vc2ApplyCamEditRights(uint16_t rights);

// The controls both lines' cogging windows build alike: the body of the
// acquisition window (rotor dial, angle text, table grid and chart panel)
// and the whole table window. What differs between lines (window name,
// status-bar painters, the image the table is read from, the grid's
// margin, the chart's right axis) is passed in; the class names stay each
// line's own.
//
// User-interface thread only.
#pragma once
#include <cstdint>

#include "commissioning/CalibParts.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Vcl.h"

// The acquisition window's body, which a line's window inherits beside
// its form: the group box with the rotor panel on top (dial, "Posizione"
// panel and its value, the table grid on the right) and the chart panel
// filling the rest.
struct CogRunControls : RotorDial {
  TGroupBox* GroupBox_taratura_pos_sensor = nullptr;
  TPanel* Panel_str_position = nullptr;
  TPanel* Panel_posizione = nullptr;
  TGroupBox* GroupBox_cam_table = nullptr;
  TStringGrid* StringGrid_cog = nullptr;
  TPanel* Panel_graph = nullptr;
  // Creates the controls on `parent`, owned by `owner`; the grid draws the
  // live table (view 0) of `entry`, 4 pixels right of each value, as the
  // link fills it.
  void BuildCogRunBody(TComponent* owner, TWinControl* parent, int8_t (*entry)(uint8_t view, unsigned i));

  // The run's largest table magnitude and the chart's scale limit, both
  // forgotten when a run starts.
  double LargestMagnitude = 0;
  double ScaleLimit = 0;
  void ForgetTableScale() { LargestMagnitude = ScaleLimit = 0; }
  // More of the table arrived (the line's copy of the live table): the
  // chart grows to it, grid and chart are redrawn.
  void ShowGrownTable(const uint8_t* table);
};

// The end of a run whose zero search passed its limit, once the line sent
// its stop: Stop off, Close and Start on, the bar emptied, the error said.
void ShowCogSearchFailed(TBitBtn* start, TBitBtn* stop, TBitBtn* close, TProgressBar* bar);

// The table group box (140 pixels, right) holding the two-column grid.
void BuildCogTableBox(TComponent* owner, TWinControl* parent, TGroupBox*& box, TStringGrid*& grid);

// The warning before an acquisition: the rotor must turn freely;
// Continue closes with mrOk, Close with mrNo. `redGroup` writes the group's
// caption in red; `closeDefault` makes Close the default button.
class TCogWarnForm : public TForm {
 public:
  TCogWarnForm(TComponent* AOwner, const wchar_t* name, bool redGroup, bool closeDefault);
  TGroupBox* GroupBox_attenzione;
  TRichEdit* RichEdit_dialog;
  TBitBtn* BitBtn_close;
  TBitBtn* BitBtn_continua;
  void FormShow(TObject* Sender);
  void BitBtn_continuaClick(TObject* Sender);
  void BitBtn_closeClick(TObject* Sender);
};

// What a line's table window takes from its line.
struct CogDataLine {
  const wchar_t* Name;
  // The 256 entries of a view's table, and one of them.
  void (*ReadTable)(uint8_t view, uint8_t* out);
  int8_t (*Entry)(uint8_t view, unsigned i);
  StbarPainter LinkCell;
  StbarPainter AlarmCell;
  // Pixels kept right of a grid value.
  int GridMargin;
  bool HideRightAxis;
};

// The table of a view (0 live, 1 offline), grid and chart with a vertical
// zoom; needs no link.
class TCogDataForm : public TForm, public TwoCellStatusBar {
 public:
  TCogDataForm(TComponent* AOwner, uint8_t view, const CogDataLine& line);
  ~TCogDataForm() override;

  TControlBar* ControlBar_main;
  TToolBar* ToolBar_uno;
  TBitBtn* BitBtn_close;
  TBitBtn* BitBtn_unzoom;
  TBitBtn* BitBtn2_zoom_in;
  TBitBtn* BitBtn1;
  TPanel* Panel_graph;
  TGroupBox* GroupBox_cam_table;
  TStringGrid* StringGrid_cog;
  TPanel* Panel_Stb;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void SetLanguageTexts();
  void LoadChart();
  void ControlBar_mainResize(TObject* Sender);
  void StringGrid_cogDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void BitBtn_unzoomClick(TObject* Sender);
  void BitBtn2_zoom_inClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);

  uint8_t View;

 private:
  CogDataLine line_;
};

// What the calibration windows of both serial and USB lines share, free of
// any line's records: the texts, the styled message lines, the angle text
// and the rotor dial's blinking marker, and the cogging table's parts (the
// one light chart both lines' cogging windows draw into, its fill, growth
// and vertical zoom, the two-column grid and its cells). Each line reads
// its own image and passes the entries in.
//
// CoggingChart: the windows that use it are modal, so at most one lives at
// a time; created by the window's FormCreate or FormShow, destroyed by its
// FormClose (and destructor). User-interface thread only.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/ui/Vcl.h"

class DiagramxLt;
struct LangText4;

// Texts shared by the calibration windows.
extern const LangText4 kCalibTxtAttention;        // "Attenzione"
extern const LangText4 kCalibTxtClose;            // "Chiudi"
extern const LangText4 kCalibTxtContinue;         // "Continua"
extern const LangText4 kCalibTxtPosition;         // "Posizione"
extern const LangText4 kCalibTxtAlarmSystem;      // "Sistema in Allarme"
extern const LangText4 kCalibTxtPosSensorTuning;  // "Taratura Sensore Pos."
extern const LangText4 kCalibTxtFreeRotor;        // "Il rotore deve essere libero di ruotare"
extern const LangText4 kCalibTxtIncomplete;       // "Attenzione: Taratura Incompleta!"
extern const LangText4 kCalibTxtDone;             // "Procedura terminata"
extern const LangText4 kCalibTxtPoles;            // "Poli motore"
extern const LangText4 kCalibTxtTuning;           // "Taratura"
extern const LangText4 kCalibTxtAcquisition;      // "Acquisizione dati"

// A sensor caption by motor kind: a rotary motor's, then a linear motor's
// (motor type 1). The sensor settings dialogs take them from the line's
// own texts (the serial line's from its feedback page's).
struct CalibTurnText {
  const LangText4& Rotary;
  const LangText4& Linear;
  const wchar_t* Of(bool linear) const;
};

// Texts of both lines' phasing windows.
extern const LangText4 kPhasingTxtCaption;  // "Azzera encoder"
extern const LangText4 kPhasingTxtGroup;    // "Azzera offset encoder"
extern const LangText4 kPhasingTxtAngle;    // "Angolo elettrico"
extern const LangText4 kPhasingTxtOffset;   // "Offset sensore"
extern const LangText4 kPhasingTxtWait;     // "Attendere posizionamento rotore"
extern const LangText4 kPhasingTxtHeld;     // "Ora è possibile muovere il sensore"

// Texts of the cogging windows.
extern const LangText4 kCogTxtCaption;       // "Taratura cogging motore"
extern const LangText4 kCogTxtGroup;         // "Taratura cogging"
extern const LangText4 kCogTxtTable;         // "Tabella"
extern const LangText4 kCogTxtData;          // "Dati"
extern const LangText4 kCogTxtSearchZero;    // "Ricerca dello zero del sensore"
extern const LangText4 kCogTxtAcquisition;   // "Acquisizione cogging motore"
extern const LangText4 kCogTxtSearchFailed;  // "Errore: Ricerca dello zero del sensore!"
extern const LangText4 kCogTxtBeforeStart;   // "prima di iniziare l'acquisizione!"
extern const LangText4 kCogTxtViewCaption;   // "Dati cogging"
extern const LangText4 kCogTxtRefreshHint;   // "Ripristina Grafico"

// A panel of a calibration window placed at (left, top), and a toolbar
// button 26 pixels high at (left, 1).
TPanel* CalibPanel(TComponent* owner, TWinControl* parent, const wchar_t* name, int left = 0, int top = 0,
                   int width = 100, int height = 24);
TBitBtn* CalibToolButton(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int width);
// A column of caption panels, each with the panel of its value beside it:
// where the column stands, and one row of it (the two panels' slots and
// names). The rows are placed `Pitch` apart from `Top`, captions left-
// justified when `LeftCaptions`.
struct CalibValueColumn {
  int CaptionLeft, CaptionWidth, ValueLeft, ValueWidth, Top, Pitch, Height;
  bool LeftCaptions;
};
struct CalibValueRow {
  TPanel** Caption;
  const wchar_t* CaptionName;
  TPanel** Value;
  const wchar_t* ValueName;
};
// Builds the rows in order (caption, then value); returns the top of the
// place below the last row.
int CalibValueRows(TComponent* owner, TWinControl* parent, const CalibValueColumn& column,
                   std::initializer_list<CalibValueRow> rows);
// A tool-bar button of the procedure windows: 90 x 28 at (left, 3), captioned.
TBitBtn* ProcToolButton(TComponent* owner, TWinControl* bar, const wchar_t* name, const wchar_t* caption, int left);
// The message box of a calibration window ("RichEdit_taratura"): at the
// parent's bottom, 60 pixels high, read-only, centred.
TRichEdit* CalibMessageEdit(TComponent* owner, TWinControl* parent);
// The warning of a check dialog ("RichEdit_dialog"): filling `parent`,
// read-only, on the info colour, centred.
TRichEdit* CalibDialogEdit(TComponent* owner, TWinControl* parent);
// Its progress bar ("ProgressBar_tar_sensor"): 0 to 100 in steps of 5.
TProgressBar* CalibProgressBar(TComponent* owner, TWinControl* parent);
// The developer's value panels "Panel_deb1".."Panel_deb3" ("d1".."d3"),
// `width` wide, side by side (`across`) or stacked from `top`.
void CalibDebugPanels(TComponent* owner, TWinControl* parent, TPanel* (&panels)[3], int top, int width, bool across);
// Stop pressed: Start and Close on, Stop off, the bar at 0 and "Procedura
// terminata" in black 16 on the info colour.
void CalibShowStopped(TBitBtn* start, TBitBtn* stop, TBitBtn* close, TProgressBar* bar, TRichEdit* edit);
// A group box and a button at (left, top, width, height).
TGroupBox* CalibGroup(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width,
                      int height);
TBitBtn* CalibButton(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width,
                     int height);
// The rotor picture of the calibration windows at (left, top, width, height).
TImage* CalibImage(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width,
                   int height);
// The frame of the serial line's calibration windows, on `form`: the tool bar
// (30 pixels, top) with Close (modal result Cancel, starting off), Start
// (default) and Stop (cancel); and from the bottom up the status panel
// `PanelTar_Pos_SensorStb`, the message box `RichEdit_taratura` (60 pixels)
// and the progress bar (16 pixels, 0..100 in steps of 5) named `progressName`.
struct CalibRunFrame {
  TToolBar* ToolBar_main = nullptr;
  TBitBtn* BitBtn_close = nullptr;
  TBitBtn* BitBtn_start = nullptr;
  TBitBtn* BitBtn_stop = nullptr;
  TPanel* PanelTar_Pos_SensorStb = nullptr;
  TRichEdit* RichEdit_taratura = nullptr;
  void BuildCalibRunFrame(TForm* form, TProgressBar*& progress, const wchar_t* progressName);
};
// The rotor dial of the cogging and position-sensor windows, and the angle
// and marker flags it was last drawn with.
struct RotorDial {
  TImage* Image_rotor = nullptr;
  double DialAngle = 0;
  unsigned DialFlags = 0;
  // Draws the dial (DrawAngleDial) and keeps what it drew.
  void DrawDial(double angle, unsigned flags);
};

// The two angle rows of both lines' phasing windows, each a caption panel
// holding its count and degree cells: the sensor's offset and the
// electrical angle.
struct PhasingAngleRows {
  TPanel* Panel_offset_sensor = nullptr;
  TPanel* Panel_offset_pos_sensor_count = nullptr;
  TPanel* Panel_offset_pos_sensor_grad = nullptr;
  TPanel* Panel_angolo_elettrico = nullptr;
  TPanel* Panel_angolo_elettrico_count = nullptr;
  TPanel* Panel_angolo_elettrico_grad = nullptr;
};
// An editor host 330 x 28 at (8, top) (narrower in a narrower parent), its
// caption at the left and its editor at the right.
TFlowPanel* CalibFlow(TComponent* owner, TWinControl* parent, const wchar_t* name, int top);

// Clears the box, styles it and adds the lines.
void CalibMessage(TRichEdit* edit, TColor colour, bool bold, TColor background, int size,
                  const std::vector<UnicodeString>& lines);

// Decimal text of a whole number.
UnicodeString CalibDec(int64_t v);

// Hundredths of a degree of an angle of 65536 per turn (truncated), and its
// "#0.00 °" text.
uint16_t AngleHundredths(uint16_t angle);
UnicodeString AngleDegreesText(uint16_t angle);
double AngleRadians(uint16_t angle);

// The blinking marker of a search: the phase toggles at most every 300 ms;
// the marker shows (DIAL_NEEDLE) when the angle is 64512 or more or the
// phase is on, else nothing.
struct DialBlink {
  uint8_t Phase = 0;
  uint32_t LastTick = 0;
  unsigned Flags(uint16_t angle);
};

// ---------------------------------------------------------------- cogging
constexpr uint32_t kCogTableSize = 256;
// A zero search still running past this counter has failed.
constexpr int32_t kCogSearchLimit = 196608;

extern DiagramxLt* CoggingChart;
// Creates the chart (1 channel, 257 slots) on the panel, replacing one left over.
void CoggingChartCreate(TWinControl* host);
void CoggingChartDestroy();
// Appends the 256 entries of `table` (signed bytes) and sets the fixed
// range to +-1.5 x the largest magnitude; returns that magnitude.
double CoggingChartFill(const uint8_t* table);
// A run's new table: overwrites the 256 samples, raises `largest` to the
// largest magnitude seen and widens the fixed range to +-1.2 x it when that
// is wider (the range only grows during a run). Returns the scale limit.
double CoggingChartGrow(const uint8_t* table, double& largest);
// The vertical zoom of the table view on one (top, bottom) pair: f = -0.2
// zooms in, +0.2 out (capped at +-127), a zoom in stops at mid +- 0.01.
// False when the pair stays as it was.
bool CogZoomStep(double& top, double& bottom, double f);
// One zoom step on the chart: on its fixed range in the full view (follow
// flag set), on its zoom range after a mouse zoom; redraws on a change.
void CoggingChartZoom(double f);

// The two-column table grid: 257 rows of 23 pixels, columns 33 and 76.
void SetUpCogGrid(TStringGrid* grid);
// One cell: header "Dati" over column 1, index row - 1 in column 0, the
// entry right-aligned `rightMargin` pixels from the cell's edge.
void DrawCogTableCell(TCanvas* canvas, const TRect& rect, int col, int row, int8_t entry, int rightMargin);

// Hooks the window's FormShow, FormClose and FormCreate to its events and
// runs FormCreate; the last step of a calibration window's constructor.
// (The handlers may be inherited from a shared window.)
template <class F>
void CalibHookForm(F* form) {
  form->OnShow = [form](TObject* s) { form->FormShow(s); };
  form->OnClose = [form](TObject* s, TCloseAction& a) { form->FormClose(s, a); };
  form->OnCreate = [form](TObject* s) { form->FormCreate(s); };
  form->DoCreate();
}

// Creates the window with the application as owner, keeps it in its
// instance pointer while it runs modally, frees it; the modal result.
template <class F, class... A>
int CalibShowModal(F*& instance, A... args) {
  instance = new F(Application, args...);
  const int result = instance->ShowModal();
  delete instance;
  instance = nullptr;
  return result;
}

// An opener behind a check dialog: the dialog modally, then the window
// once the dialog ended with OK and the drive (`alarmWord`) reports no
// alarm.
template <class C, class W>
void CalibShowAfterCheck(C*& check, W*& window, uint32_t (*alarmWord)()) {
  if (CalibShowModal(check) != mrOk || alarmWord() != 0) return;
  CalibShowModal(window);
}

// A window's oscilloscope button: the frame's `show` service, then
// `reload` (the page in view reads its values again); without the service,
// the function is said not to be available.
void CalibShowOscilloscope(void (*show)(), void (*reload)());

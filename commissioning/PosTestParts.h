// What the positioning-test windows of the lines share, free of
// any line's records: the unit factors of a motor type, the value and
// heading texts of the target grid (the line says whether a fifth, jerk or
// time, column follows and how the counts unit is written), the 32-bit
// position of the two status words, and the texts both windows show alike.
// Pure functions; any thread.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <tuple>

#include "platform/ui/Vcl.h"

struct LangText4;

// Number of targets the grid shows: bits 0..2 of the flags, held to
// 2..5 (the rows the test saves and restores).
uint16_t PosTestTargetCount(uint16_t flags);
// The six factors (position num/den, speed num/den, acceleration num/den)
// for a motor type (1 linear) and pole pitch; false for a linear motor
// without a pole pitch (the drive would divide by it).
bool PosTestFactors(uint16_t motorType, uint32_t polePitch, uint32_t out[6]);
// Positions "0.00" of value / 100 on a linear motor, speeds,
// accelerations, jerks and times "0.0" of value / 10; rotary: the integer.
UnicodeString PosTestPositionText(int32_t value, bool linear);
UnicodeString PosTestSpeedText(int64_t value, bool linear);
// The 32-bit position of the status record: high word signed, low word.
int32_t PosTestStatusPosition(int16_t high, uint16_t low);

// The fifth data column of a line's grid.
enum class PosTestFifthColumn : uint8_t { None, Jerk, Time };
// Heading of grid column col (0 "N°", 1 position .. 4 deceleration, 5 the
// fifth column) with its unit; countsUnit names the rotary position unit.
UnicodeString PosTestHeadingText(int col, bool linear, const wchar_t* countsUnit,
                                 PosTestFifthColumn fifth = PosTestFifthColumn::None);
// Text of a value in data column col (1 position, 2.. the others).
UnicodeString PosTestValueText(int col, int64_t value, bool linear);

// The target grid's data columns (1 .. ColCount - 1) widened so that every
// heading (heading(col), bold Arial 9) shows whole, each with an even share
// of what is left; when the headings need more room than the grid has, the
// window grows, within the screen. Both lines' windows.
void PosTestFitColumns(TForm* window, TStringGrid* grid, const std::function<UnicodeString(int col)>& heading);

// A plain panel of the windows (no bevel), placed and captioned.
TPanel* PosTestPanel(TComponent* owner, TWinControl* parent, int l, int t, int w, int h, const wchar_t* caption = L"");
// The grid's cell editor on the cell: its panel over the cell, the memo and
// its arrows filling the panel side by side.
void PosTestFitCellEditor(TPanel* panel, TMemo* memo, TUpDown* arrows, const TRect& cell);
// Tool-row controls at x on bar (3 pixels down, 24 high); x moves past
// them and a 2-pixel gap. A toggle of a group that may be all up; a push
// button.
TSpeedButton* PosTestToggle(TComponent* owner, TWinControl* bar, int& x, const wchar_t* caption, int w, int group);
TBitBtn* PosTestButton(TComponent* owner, TWinControl* bar, int& x, const wchar_t* caption, int w);

// The position and jog pages both windows show below their monitor, built
// on parent at (4, 104): the page control, the two tab sheets ("Jog"
// captioned), the threshold panel, the on-the-fly check box and its state
// panel, the settings group with the error panels, the three jog panels;
// in that order.
std::tuple<TPageControl*, TTabSheet*, TTabSheet*, TPanel*, TCheckBox*, TPanel*, TGroupBox*, TPanel*, TPanel*, TPanel*,
           TPanel*, TPanel*>
PosTestBuildSettingsPages(TComponent* owner, TWinControl* parent);

// Locked access to view 0 of a line's live image (the link thread writes
// it under the line's lock) and the line's send without the store flag.
struct PosTestImage {
  uint8_t* Image;
  std::mutex* Lock;
  void (*SendNoSaveFn)(const void*);

  template <class T>
  T Get(uint32_t off) const {
    T v;
    std::lock_guard<std::mutex> lk(*Lock);
    std::memcpy(&v, Image + off, sizeof v);
    return v;
  }
  template <class T>
  void Put(uint32_t off, T v) const {
    std::lock_guard<std::mutex> lk(*Lock);
    std::memcpy(Image + off, &v, sizeof v);
  }
  template <class T>
  T* Field(uint32_t off) const {
    return reinterpret_cast<T*>(Image + off);
  }
  void SendNoSave(uint32_t off) const { SendNoSaveFn(Image + off); }
  template <class T>
  void PutAndSend(uint32_t off, T v) const {
    Put(off, v);
    SendNoSave(off);
  }
};

// The controls both windows have, built alike.
struct PosTestControls {
  TPanel *ControlBar_main = nullptr, *ToolBar_uno = nullptr, *ToolBar_due = nullptr;
  TSpeedButton *SpeedButton_power_on_off = nullptr, *SpeedButton_test_on_off = nullptr,
               *SpeedButton_jog_piu = nullptr, *SpeedButton_jog_meno = nullptr;
  TBitBtn *BitBtn_pos_test_reset = nullptr, *BitBtn_set_home = nullptr, *BitBtn_Close = nullptr,
          *BitBtn_ins = nullptr, *BitBtn_canc = nullptr;
  TPanel *Panel_type_profilo = nullptr, *Panel_jerk_time = nullptr, *Panel_numq_str = nullptr,
         *Panel_numq = nullptr, *Panel_numq_max = nullptr;
  TComboBox *ComboBox_type_profilo = nullptr, *ComboBox_jerk_time = nullptr;
  TStringGrid* StringGrid_pos_dati = nullptr;
  TGroupBox* GroupBoxmonitor_dati = nullptr;
  TPageControl* PageControl_pos_test = nullptr;
  TTabSheet *TabSheet_pos = nullptr, *TabSheet_jog = nullptr;
  TPanel* FlowPanel_dpos_fly = nullptr;
  TCheckBox* CheckBox_enable_pos_fly = nullptr;
  TPanel* Panel_enable_pos_fly = nullptr;
  TGroupBox* GroupBox_pos_set = nullptr;
  TPanel *FlowPanel_error_max = nullptr, *FlowPanel_error_time = nullptr;
  TPanel *FlowPanel_pos_jog_rif = nullptr, *FlowPanel_pos_jog_acc = nullptr, *FlowPanel_pos_jog_dec = nullptr;
  TPanel* Panel_Impulsi_giro_Normalizzati = nullptr;
  TPanel* PanelPosTestStb = nullptr;
};

// The control bar (width w) with its two tool rows; returns the x after
// the second row's combo box, where a line may add its own controls.
int PosTestBuildToolRows(TComponent* owner, TWinControl* form, PosTestControls& c, int w);
// The status-bar panel and the right-hand side (form width w): the panel
// and the monitor group box, whose rows the line lays out itself.
TPanel* PosTestBuildRightSide(TComponent* owner, TWinControl* form, PosTestControls& c, int w);
// The position and jog pages and the counts panel on the right side.
void PosTestBuildLowerRight(TComponent* owner, PosTestControls& c, TPanel* right);
// The target grid filling the rest of the form, cols columns.
void PosTestBuildGrid(TComponent* owner, TWinControl* form, PosTestControls& c, int cols);

// The handlers of the shared controls, named alike in both windows.
// What a line words its own way among the texts of the controls above.
struct PosTestLineTexts {
  const LangText4* JogPlusHint;
  const LangText4* JogMinusHint;
  const LangText4* ProfileTrap;  // the second profile type
  const LangText4* ErrorTime;
  const LangText4* FlyMargin;    // the on-the-fly change's margin
  const LangText4* JogSpeed;
};
// Sets the texts of the controls both lines' windows word alike, in the UI
// language: captions, hints, the two lists' items (emptied first) and the
// units of the position (mm on a linear motor, else `countsUnit`) and
// speed editors; the normalised counts row shows on a rotary motor only.
void PosTestSetTexts(PosTestControls& c, const PosTestLineTexts& t, bool linear, const wchar_t* countsUnit);

template <class Form>
void PosTestBindHandlers(Form* f) {
  f->ControlBar_main->OnResize = Bind(f, &Form::ControlBar_mainResize);
  f->SpeedButton_power_on_off->OnClick = Bind(f, &Form::SpeedButton_power_on_offClick);
  f->SpeedButton_test_on_off->OnClick = Bind(f, &Form::SpeedButton_test_on_offClick);
  f->SpeedButton_jog_piu->OnClick = Bind(f, &Form::SpeedButton_jog_piuClick);
  f->SpeedButton_jog_meno->OnClick = Bind(f, &Form::SpeedButton_jog_menoClick);
  f->BitBtn_pos_test_reset->OnClick = Bind(f, &Form::BitBtn_pos_test_resetClick);
  f->BitBtn_set_home->OnClick = Bind(f, &Form::BitBtn_set_homeClick);
  f->BitBtn_Close->OnClick = Bind(f, &Form::BitBtn_CloseClick);
  f->BitBtn_ins->OnClick = Bind(f, &Form::BitBtn_insClick);
  f->BitBtn_canc->OnClick = Bind(f, &Form::BitBtn_cancClick);
  f->ComboBox_type_profilo->OnChange = Bind(f, &Form::ComboBox_type_profiloChange);
  f->ComboBox_jerk_time->OnChange = Bind(f, &Form::ComboBox_jerk_timeChange);
  f->TabSheet_pos->OnShow = Bind(f, &Form::TabSheet_posShow);
  f->TabSheet_jog->OnShow = Bind(f, &Form::TabSheet_jogShow);
  f->CheckBox_enable_pos_fly->OnClick = Bind(f, &Form::CheckBox_enable_pos_flyClick);
  f->StringGrid_pos_dati->OnDrawCell = Bind(f, &Form::StringGrid_pos_datiDrawCell);
  f->StringGrid_pos_dati->OnClick = Bind(f, &Form::StringGrid_pos_datiClick);
  f->OnShow = Bind(f, &Form::FormShow);
  f->OnClose = Bind(f, &Form::FormClose);
}

// Texts both windows show alike.
extern const LangText4 kPosTxtCaption;       // "Serie Quote"
extern const LangText4 kPosTxtPowerHint;     // "Abilita/disabilita potenza"
extern const LangText4 kPosTxtTestHint;      // "Abilita/disabilita test"
extern const LangText4 kPosTxtResetHint;     // "Reset Allarmi"
extern const LangText4 kPosTxtSetHome;       // "Set H."
extern const LangText4 kPosTxtSetHomeHint;   // "Azzera Origine"
extern const LangText4 kPosTxtInsert;        // "Inserisci"
extern const LangText4 kPosTxtDelete;        // "Cancella"
extern const LangText4 kPosTxtCurrent;       // "Corrente"
extern const LangText4 kPosTxtType;          // "Tipo"
extern const LangText4 kPosTxtProfileS;      // "[0] Profilo "S""
extern const LangText4 kPosTxtJerkTime;      // "Jerk/Tempo"
extern const LangText4 kPosTxtJerk;          // "Jerk"
extern const LangText4 kPosTxtTime;          // "Tempo"
extern const LangText4 kPosTxtOnTheFly;      // "Cambia al volo"
extern const LangText4 kPosTxtPosSetting;    // "Pos. Impostazioni"
extern const LangText4 kPosTxtCountsPerRev;  // "Impulsi/giro [Normalizzati]"
extern const LangText4 kPosTxtMonitor;       // "Monitor Dati"
extern const LangText4 kPosTxtPosError;      // "Errore Pos."
extern const LangText4 kPosTxtVel;          // "Vel." (grid heading)
extern const LangText4 kPosTxtAccel;         // "Accel."
extern const LangText4 kPosTxtDecel;         // "Decel."
extern const LangText4 kPosTxtNoPolePitch;   // a linear motor without pole pitch

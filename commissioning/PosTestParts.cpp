/*
 * Turns raw positioning values into display text and drive unit factors, and builds, captions and
 * sizes the controls of the positioning-test windows. The builders fill a PosTestControls in
 * steps: the tool rows, then the right-hand panel, which PosTestBuildRightSide returns and
 * PosTestBuildLowerRight needs as its parent, and the grid. PosTestSetTexts reads those pointers
 * without checking them, so the tool rows and the right side must exist before it runs.
 * PosTestFitColumns measures whatever headings its callback returns, and PosTestHeadingText can
 * supply them. One `linear` flag switches units and decimals throughout, so a window has to pass
 * the same value everywhere.
 */
#include "commissioning/PosTestParts.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "commissioning/CalibParts.h"
#include "core/forms/WindowParts.h"
#include "core/Messaggi.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"
#include "pages/Cia402Texts.h"

// The four entries are Italian, English, French and Chinese, in that order; a new text must keep
// it, because the entries are told apart by position alone.
const LangText4 kPosTxtCaption = {{L"Serie Quote", L"Position Series", L"Série de positions", L"位置序列"}};
const LangText4 kPosTxtPowerHint = {
    {L"Abilita/disabilita potenza", L"Enable/disable power", L"Activer/désactiver la puissance", L"启用/禁用功率"}};
const LangText4 kPosTxtTestHint = {
    {L"Abilita/disabilita test", L"Enable/disable test", L"Activer/désactiver le test", L"启用/禁用测试"}};
const LangText4 kPosTxtResetHint = {{L"Reset Allarmi", L"Alarms Reset", L"Réarmement alarmes", L"报警复位"}};
const LangText4 kPosTxtSetHome = {{L"Set H.", L"Set H.", L"Set H.", L"设原点"}};
const LangText4 kPosTxtSetHomeHint = {
    {L"Azzera Origine", L"Reset Home Position", L"Remise à zéro de l'origine", L"原点复位"}};
const LangText4 kPosTxtInsert = {{L"Inserisci", L"Insert", L"Insérer", L"插入"}};
const LangText4 kPosTxtDelete = {{L"Cancella", L"Delete", L"Supprimer", L"删除"}};
// Taken from the shared drive texts, so rewording that entry changes these windows too.
const LangText4 kPosTxtCurrent = drivetext::kCurrent;
const LangText4 kPosTxtType = {{L"Tipo", L"Type", L"Type", L"类型"}};
const LangText4 kPosTxtProfileS = tooltext::k0ProfileS;
const LangText4 kPosTxtJerkTime = {{L"Jerk/Tempo", L"Jerk/Time", L"Jerk/Temps", L"加加速度/时间"}};
const LangText4 kPosTxtJerk = cia402text::kJerk;
const LangText4 kPosTxtTime = drivetext::kTime;
const LangText4 kPosTxtOnTheFly = {{L"Cambia al volo", L"Change on the fly", L"Changement à la volée", L"运行中切换"}};
const LangText4 kPosTxtPosSetting = {{L"Pos. Impostazioni", L"Position Setting", L"Réglages position", L"位置设置"}};
const LangText4 kPosTxtCountsPerRev = {{L"Impulsi/giro [Normalizzati]", L"Counts/rev [Normalized]",
                                        L"Impulsions/tour [normalisées]", L"脉冲/转 [归一化]"}};
const LangText4 kPosTxtMonitor = {{L"Monitor Dati", L"Data Monitor", L"Moniteur de données", L"数据监视"}};
const LangText4 kPosTxtPosError = {{L"Errore Pos.", L"Pos. Error", L"Erreur pos.", L"位置误差"}};
const LangText4 kPosTxtAccel = {{L"Accel.", L"Accel.", L"Accél.", L"加速"}};
const LangText4 kPosTxtDecel = {{L"Decel.", L"Decel.", L"Décél.", L"减速"}};
// Describes the case in which PosTestFactors returns false.
const LangText4 kPosTxtNoPolePitch = {
    {L"Passo polare del motore lineare pari a 0: il test di posizionamento non può essere eseguito!",
     L"The linear motor's pole pitch is 0: the positioning test cannot run!",
     L"Le pas polaire du moteur linéaire est 0 : le test de positionnement ne peut pas être exécuté !",
     L"直线电机极距为 0：无法执行定位测试！"}};

const LangText4 kPosTxtVel = {{L"Vel.", L"Vel.", L"Vit.", L"速度"}};

namespace {

// Only 2 is told apart: any other `decimals` gives one decimal. The longest text comes from an
// int64 divided by 10, about 21 characters, so 40 is enough.
UnicodeString Fixed(double v, int decimals) {
  wchar_t b[40];
  std::swprintf(b, 40, decimals == 2 ? L"%.2f" : L"%.1f", v);
  return b;
}

}  // namespace

// Masking gives 0..7 and the clamp then moves the outer values inwards: 0 and 1 become 2, 6 and 7
// become 5. The explicit uint16_t is needed because `flags & 7` is an int.
uint16_t PosTestTargetCount(uint16_t flags) { return std::clamp<uint16_t>(flags & 7, 2, 5); }

// Writes three numerator/denominator pairs. On a linear motor the pole pitch is the denominator of
// each pair, and the speed and acceleration numerators are ten times the position one: a pitch of
// 3200 gives 204.8 for position and 2048 for the other two. This fits the texts below, which show
// positions in hundredths and speeds in tenths.
bool PosTestFactors(uint16_t motorType, uint32_t polePitch, uint32_t out[6]) {
  if (motorType != 1) {
    const uint32_t rotary[6] = {1, 1, 16384, 15, 16384, 15};
    std::copy(rotary, rotary + 6, out);
    return true;
  }
  // Tested only for linear motors, since the rotary factors ignore the pitch. `out` is left
  // untouched on this path, so a caller must check the result before using the factors.
  if (polePitch == 0) return false;
  const uint32_t linear[6] = {655360, polePitch, 6553600, polePitch, 6553600, polePitch};
  std::copy(linear, linear + 6, out);
  return true;
}

// Dividing by 100.0 keeps the fraction: 12345 reads "123.45" on a linear motor and "12345" on a
// rotary one.
UnicodeString PosTestPositionText(int32_t value, bool linear) {
  return linear ? Fixed(value / 100.0, 2) : UnicodeString(std::to_wstring(value));
}

UnicodeString PosTestSpeedText(int64_t value, bool linear) {
  return linear ? Fixed(static_cast<double>(value) / 10.0, 1) : UnicodeString(std::to_wstring(value));
}

int32_t PosTestStatusPosition(int16_t high, uint16_t low) {
  // The high word goes through uint16_t first so that its sign is not spread over 32 bits before
  // the shift, and the shift is done unsigned. The sign reappears in the last cast: high -1 with
  // low 0xFFFE gives 0xFFFFFFFE, which is -2.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 | low);
}

UnicodeString PosTestHeadingText(int col, bool linear, const wchar_t* countsUnit, PosTestFifthColumn fifth) {
  if (col == 0) return L"N°";
  // Handled before the tables, which stop at column 4. With no fifth column the heading is empty.
  if (col == 5) {
    if (fifth == PosTestFifthColumn::Time) return UnicodeString(Tx(kPosTxtTime)) + L"[ms]";
    if (fifth == PosTestFifthColumn::Jerk) return UnicodeString(Tx(kPosTxtJerk)) + (linear ? L"[mm/s³]" : L"[rpm/s²]");
    return L"";
  }
  const wchar_t* const linearUnits[5] = {L"", L"[mm]", L"[[mm/s]", L"[mm/s²]", L"[mm/s²]"};
  const wchar_t* const rotaryUnits[5] = {L"", L"", L"[rpm]", L"[rpm/s]", L"[rpm/s]"};
  const LangText4* names[5] = {nullptr, &kCalibTxtPosition, &kPosTxtVel, &kPosTxtAccel, &kPosTxtDecel};
  // Must stay ahead of the lookup: names[0] is null and the arrays hold five entries.
  if (col < 1 || col > 4) return L"";
  UnicodeString t = Tx(*names[col]);
  // The rotary position unit is the only one chosen by the caller, which is why its table entry is
  // empty; a null `countsUnit` falls back to "Counts".
  if (col == 1 && !linear) return t + L"[" + (countsUnit ? countsUnit : L"Counts") + L"]";
  return t + (linear ? linearUnits[col] : rotaryUnits[col]);
}

// Only column 1 is a position and is narrowed to 32 bits. Any other column keeps its 64 bits and
// is shown in tenths on a linear motor.
UnicodeString PosTestValueText(int col, int64_t value, bool linear) {
  if (col == 1) return PosTestPositionText(static_cast<int32_t>(value), linear);
  return PosTestSpeedText(value, linear);
}

TPanel* PosTestPanel(TComponent* owner, TWinControl* parent, int l, int t, int w, int h, const wchar_t* caption) {
  return NewPanel(owner, parent, l, t, w, h, caption, bvNone);
}

std::tuple<TPageControl*, TTabSheet*, TTabSheet*, TPanel*, TCheckBox*, TPanel*, TGroupBox*, TPanel*, TPanel*, TPanel*,
           TPanel*, TPanel*>
PosTestBuildSettingsPages(TComponent* owner, TWinControl* parent) {
  auto* pages = new TPageControl(owner);
  pages->Parent = parent;
  // Leaves the top 100 pixels to the monitor box; the pages end at 304, just above the counts
  // panel that PosTestBuildLowerRight puts at 308.
  pages->SetBounds(4, 104, 292, 200);
  TTabSheet* pos = NewSheet(owner, pages);
  TTabSheet* jog = NewSheet(owner, pages, true, L"Jog");
  TPanel* margin = PosTestPanel(owner, pos, 4, 4, 270, 26);
  auto* fly = new TCheckBox(owner);
  fly->Parent = pos;
  fly->SetBounds(4, 34, 180, 22);
  TPanel* flyState = PosTestPanel(owner, pos, 188, 34, 50, 22);
  auto* setting = new TGroupBox(owner);
  setting->Parent = pos;
  setting->SetBounds(4, 60, 276, 80);
  TPanel* errorMax = PosTestPanel(owner, setting, 4, 18, 266, 26);
  TPanel* errorTime = PosTestPanel(owner, setting, 4, 48, 266, 26);
  TPanel* jogSpeed = PosTestPanel(owner, jog, 4, 4, 270, 26);
  TPanel* jogAcc = PosTestPanel(owner, jog, 4, 34, 270, 26);
  TPanel* jogDec = PosTestPanel(owner, jog, 4, 64, 270, 26);
  for (TPanel* p : {margin, errorMax, errorTime, jogSpeed, jogAcc, jogDec}) p->Alignment = taLeftJustify;
  // The order is a contract with the std::tie in PosTestBuildLowerRight. Most entries are TPanel*,
  // so two swapped panels would still compile and end up under the wrong names.
  return {pages, pos, jog, margin, fly, flyState, setting, errorMax, errorTime, jogSpeed, jogAcc, jogDec};
}

// `x` is a running cursor shared by the controls of a row: a 70-wide button placed at 2 moves it
// to 74.
TSpeedButton* PosTestToggle(TComponent* owner, TWinControl* bar, int& x, const wchar_t* caption, int w, int group) {
  auto* b = new TSpeedButton(owner);
  b->Parent = bar;
  b->SetBounds(x, 3, w, 24);
  b->Caption = caption;
  b->GroupIndex = group;
  // Without this a button alone in its group could be pressed but not released by a click.
  b->AllowAllUp = true;
  b->ShowHint = true;
  x += w + 2;
  return b;
}

TBitBtn* PosTestButton(TComponent* owner, TWinControl* bar, int& x, const wchar_t* caption, int w) {
  auto* b = new TBitBtn(owner);
  b->Parent = bar;
  b->SetBounds(x, 3, w, 24);
  b->Caption = caption;
  b->ShowHint = true;
  x += w + 2;
  return b;
}

int PosTestBuildToolRows(TComponent* owner, TWinControl* form, PosTestControls& c, int w) {
  c.ControlBar_main = PosTestPanel(owner, form, 0, 0, w, 62);
  c.ControlBar_main->Align = alTop;
  c.ToolBar_uno = PosTestPanel(owner, c.ControlBar_main, 0, 0, w, 30);
  c.ToolBar_due = PosTestPanel(owner, c.ControlBar_main, 0, 31, w, 30);
  // The lambdas below capture this cursor by reference, so the order of the calls is the
  // left-to-right order on the bar.
  int x = 2;
  auto toggle = [&](TWinControl* bar, const wchar_t* caption, int cw, int group) {
    return PosTestToggle(owner, bar, x, caption, cw, group);
  };
  auto button = [&](TWinControl* bar, const wchar_t* caption, int cw) {
    return PosTestButton(owner, bar, x, caption, cw);
  };
  auto panel = [&](TWinControl* bar, int cw, const wchar_t* caption) {
    TPanel* p = PosTestPanel(owner, bar, x, 3, cw, 24, caption);
    x += cw + 2;
    return p;
  };
  auto combo = [&](TWinControl* bar, int cw) {
    auto* cb = new TComboBox(owner);
    cb->Parent = bar;
    cb->Style = csDropDownList;
    cb->SetBounds(x, 3, cw, 24);
    x += cw + 2;
    return cb;
  };
  c.SpeedButton_power_on_off = toggle(c.ToolBar_uno, L"Power Off", 70, 1);
  c.SpeedButton_test_on_off = toggle(c.ToolBar_uno, L"Test Off", 70, 2);
  c.BitBtn_pos_test_reset = button(c.ToolBar_uno, L"Reset", 60);
  c.Panel_type_profilo = panel(c.ToolBar_uno, 40, L"");
  c.ComboBox_type_profilo = combo(c.ToolBar_uno, 150);
  // Both jog buttons share group 3, so pressing one releases the other, while power and test have
  // groups of their own and latch independently.
  c.SpeedButton_jog_piu = toggle(c.ToolBar_uno, L"Jog+", 50, 3);
  c.SpeedButton_jog_meno = toggle(c.ToolBar_uno, L"Jog-", 50, 3);
  c.BitBtn_set_home = button(c.ToolBar_uno, L"Set H.", 60);
  c.Panel_numq_str = panel(c.ToolBar_uno, 30, L" N°");
  c.Panel_numq = panel(c.ToolBar_uno, 30, L"1");
  c.Panel_numq_max = panel(c.ToolBar_uno, 30, L"2");
  // Back to the left edge for the second row.
  x = 2;
  c.BitBtn_Close = button(c.ToolBar_due, L"Chiudi", 70);
  c.BitBtn_ins = button(c.ToolBar_due, L"Inserisci", 70);
  c.BitBtn_canc = button(c.ToolBar_due, L"Cancella", 70);
  c.Panel_jerk_time = panel(c.ToolBar_due, 80, L"");
  c.ComboBox_jerk_time = combo(c.ToolBar_due, 90);
  // With the widths above this is 392: three buttons bring 2 to 218, the panel 300 and the combo
  // 392.
  return x;
}

TPanel* PosTestBuildRightSide(TComponent* owner, TWinControl* form, PosTestControls& c, int w) {
  c.PanelPosTestStb = PosTestPanel(owner, form, 0, 398, w, 22);
  c.PanelPosTestStb->Align = alBottom;
  // Spans the height between the 62-pixel control bar and the status panel at 398. It is not
  // stored in `c`, so the caller has to keep the returned pointer.
  TPanel* right = PosTestPanel(owner, form, w - 300, 62, 300, 336);
  right->Align = alRight;
  c.GroupBoxmonitor_dati = new TGroupBox(owner);
  c.GroupBoxmonitor_dati->Parent = right;
  c.GroupBoxmonitor_dati->SetBounds(4, 0, 292, 100);
  return right;
}

void PosTestBuildLowerRight(TComponent* owner, PosTestControls& c, TPanel* right) {
  // Targets are listed in the order PosTestBuildSettingsPages returns them; change the two
  // together.
  std::tie(c.PageControl_pos_test, c.TabSheet_pos, c.TabSheet_jog, c.FlowPanel_dpos_fly, c.CheckBox_enable_pos_fly,
           c.Panel_enable_pos_fly, c.GroupBox_pos_set, c.FlowPanel_error_max, c.FlowPanel_error_time,
           c.FlowPanel_pos_jog_rif, c.FlowPanel_pos_jog_acc, c.FlowPanel_pos_jog_dec) =
      PosTestBuildSettingsPages(owner, right);
  c.Panel_Impulsi_giro_Normalizzati = PosTestPanel(owner, right, 4, 308, 292, 24);
}

void PosTestBuildGrid(TComponent* owner, TWinControl* form, PosTestControls& c, int cols) {
  TStringGrid* g = new TStringGrid(owner);
  c.StringGrid_pos_dati = g;
  g->Parent = form;
  g->Align = alClient;
  g->ColCount = cols;
  // One heading row and two targets, the least PosTestTargetCount can return.
  g->RowCount = 3;
  g->FixedCols = 1;
  g->FixedRows = 1;
  g->DefaultRowHeight = 26;
  // The grid paints no cell contents itself; they come from the OnDrawCell handler that
  // PosTestBindHandlers attaches.
  g->DefaultDrawing = false;
}

// Works in three steps: measure what each heading needs, widen the window if the grid is too
// narrow, then hand out the space left over.
void PosTestFitColumns(TForm* window, TStringGrid* g, const std::function<UnicodeString(int col)>& heading) {
  // "Posizione[Counts]" is wider than a quarter of the default window.
  TFont font;
  font.Name = L"Arial";
  font.Size = 9;
  font.Style = TFontStyles() << fsBold;
  const int cols = g->ColCount() - 1;
  // The max keeps a grid without columns from turning -1 into a huge size. Each column starts from
  // a minimum of 20 pixels.
  std::vector<int> need(static_cast<size_t>(std::max(cols, 0)), 20);
  int total = 0;
  for (int c = 1; c <= cols; ++c) {
    int& n = need[static_cast<size_t>(c - 1)];
    n = std::max(n, ScreenTextWidth(font, heading(c)) + 6);
    total += n;
  }
  int room = g->Width() - g->ColWidths[0] - 30;
  if (room < total && Screen) {
    // The inner max stops a window already wider than the screen from being shrunk. With width
    // 800, total 500 and room 420 the wish is 880: a 1024 screen grants it, an 850 one gives 850.
    window->Width = std::min(window->Width() + total - room, std::max(window->Width(), Screen->Width()));
    // Measured again because the grid fills its form and its width follows the window's.
    room = g->Width() - g->ColWidths[0] - 30;
  }
  // Room 520 for a total of 500 over four columns adds 5 to each; a remainder stays unused. If
  // room is still short the share is 0 and the columns keep their needed widths, running past the
  // grid's edge.
  const int share = cols > 0 ? std::max(0, room - total) / cols : 0;
  for (int c = 1; c <= cols; ++c) g->ColWidths[c] = need[static_cast<size_t>(c - 1)] + share;
  g->Invalidate();
}

void PosTestSetTexts(PosTestControls& c, const PosTestLineTexts& t, bool linear, const wchar_t* countsUnit) {
  // The caption follows the button's state, so changing the language while power is on does not
  // bring back "Power Off".
  c.SpeedButton_power_on_off->Caption = c.SpeedButton_power_on_off->Down() ? L"Power On" : L"Power Off";
  c.SpeedButton_power_on_off->Hint = Tx(kPosTxtPowerHint);
  c.SpeedButton_test_on_off->Caption = c.SpeedButton_test_on_off->Down() ? L"Test On" : L"Test Off";
  c.SpeedButton_test_on_off->Hint = Tx(kPosTxtTestHint);
  c.BitBtn_pos_test_reset->Caption = L"Reset";
  c.BitBtn_pos_test_reset->Hint = Tx(kPosTxtResetHint);
  c.BitBtn_set_home->Caption = Tx(kPosTxtSetHome);
  c.BitBtn_set_home->Hint = Tx(kPosTxtSetHomeHint);
  c.SpeedButton_jog_piu->Hint = Tx(*t.JogPlusHint);
  c.SpeedButton_jog_meno->Hint = Tx(*t.JogMinusHint);
  const std::pair<TBitBtn*, const LangText4*> buttons[] = {
      {c.BitBtn_Close, &kCalibTxtClose}, {c.BitBtn_ins, &kPosTxtInsert}, {c.BitBtn_canc, &kPosTxtDelete}};
  for (const auto& [b, text] : buttons) {
    b->Caption = Tx(*text);
    b->Hint = Tx(*text);
  }
  c.TabSheet_pos->Caption = Tx(kCalibTxtPosition);
  c.Panel_type_profilo->Caption = Tx(kPosTxtType);
  // Emptied first so that a second call does not double the entries. The selected index is not
  // saved or restored here, so a caller that wants to keep the choice must set it again.
  c.ComboBox_type_profilo->Items->Clear();
  c.ComboBox_type_profilo->Items->Add(Tx(kPosTxtProfileS));
  c.ComboBox_type_profilo->Items->Add(Tx(*t.ProfileTrap));
  c.Panel_jerk_time->Caption = Tx(kPosTxtJerkTime);
  c.ComboBox_jerk_time->Items->Clear();
  // The order fixes the indexes: 0 is jerk, 1 is time.
  c.ComboBox_jerk_time->Items->Add(Tx(kPosTxtJerk));
  c.ComboBox_jerk_time->Items->Add(Tx(kPosTxtTime));
  c.CheckBox_enable_pos_fly->Caption = Tx(kPosTxtOnTheFly);
  c.FlowPanel_error_time->Caption = UnicodeString(Tx(*t.ErrorTime)) + L" [ms]";
  c.GroupBox_pos_set->Caption = Tx(kPosTxtPosSetting);
  c.GroupBoxmonitor_dati->Caption = Tx(kPosTxtMonitor);
  c.Panel_Impulsi_giro_Normalizzati->Visible = !linear;
  // Shared by the on-the-fly margin and the position error, which are both positions. Both
  // branches are built as UnicodeString so that the conditional has one type.
  const UnicodeString posUnit = linear ? UnicodeString(L" [mm]") : UnicodeString(L" [") + countsUnit + L"]";
  c.FlowPanel_dpos_fly->Caption = UnicodeString(Tx(*t.FlyMargin)) + posUnit;
  c.FlowPanel_error_max->Caption = UnicodeString(Tx(kPosTxtPosError)) + posUnit;
  c.FlowPanel_pos_jog_rif->Caption = UnicodeString(Tx(*t.JogSpeed)) + (linear ? L" [mm/s]" : L" [rpm]");
  c.FlowPanel_pos_jog_acc->Caption = UnicodeString(Tx(kPosTxtAccel)) + (linear ? L" [mm/s²]" : L" [rpm/s]");
  c.FlowPanel_pos_jog_dec->Caption = UnicodeString(Tx(kPosTxtDecel)) + (linear ? L" [mm/s²]" : L" [rpm/s]");
}

// `cell` must be in the coordinates of the panel's parent. The panel is placed first because the
// sizes inside it are read back from it.
void PosTestFitCellEditor(TPanel* panel, TMemo* memo, TUpDown* arrows, const TRect& cell) {
  panel->SetBounds(cell.Left + 2, cell.Top + 2, cell.Right - cell.Left, cell.Bottom - cell.Top);
  const int w = panel->Width(), h = panel->Height();
  arrows->Height = h - 3;
  memo->Height = h - 3;
  // The arrows keep their width and the memo takes the rest: a 100-wide panel with 16-wide arrows
  // leaves 78. The floor of 10 keeps a very narrow cell from giving a zero or negative width.
  memo->Width = std::max(w - arrows->Width() - 6, 10);
  // Has to follow the memo's resize, or the arrows would sit at its old right edge.
  arrows->Left = memo->Left() + memo->Width();
}

/*
 * Shows the drive size as a position in the size table of its model, with voltage, PWM, I2t and
 * temperature settings below. LoadPage does the central work: it finds the size, fills the
 * captions, selects the grid row, stacks the visible lines and fits the frame height. Grid cells
 * are computed from the image while drawing, so a change appears once the grid is invalidated. The
 * size options word is shared: bit 0 is the voltage fault switch, bits 1 and 2 are the voltage
 * size.
 */
#include "vc2/pages/Vc2frm_taglia_drive.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/main/VC2FrmMain.h"

namespace {

constexpr int kFrameWidth = 520;
constexpr int kGroupMax = 400;
constexpr int kLineHeight = 30;

const LangText4 kDriveSize = {{L"Taglia Drive", L"Drive Size", L"Taille variateur", L"驱动器规格"}};
const LangText4 kSizesList = {
    {L"Lista Taglie Correnti", L"Currents Sizes List", L"Liste des tailles de courant", L"电流规格列表"}};
const LangText4 kVoltageDrive = {{L"Tensione drive", L"Voltage drive", L"Tension variateur", L"驱动器电压"}};
const LangText4 kFaultAlarm = {
    {L"Allarme mancanza tensione", L"Voltage fault alarm", L"Alarme manque de tension", L"电压故障报警"}};
const LangText4 kUnknownSize = {{L"Taglia drive sconosciuta. Aggiornare il software!",
                                 L"Drive size unknown. Update the software!",
                                 L"Taille variateur inconnue. Mettez à jour le logiciel!", L"驱动器规格未知。请更新软件!"}};
const LangText4 kAttention = {{L"Attenzione", L"Attention", L"Attention", L"注意"}};
PageUnit g_unit{"Vc2frm_taglia_drive", MakePageFrame<TVC2Frame_taglia_drive>};

// Drops bit 0 and keeps the next two, giving 0 to 3. A word of 5 (binary 101) gives 2.
unsigned VoltageSize(uint16_t sizeOptions) { return (sizeOptions >> 1) & 3u; }

}  // namespace

// LoadPage passes the result to the PWM editor as one limit, with 20 as the other. A feedback type
// not listed gets the widest range, 200.
uint16_t Vc2PwmLimitForFeedback(uint16_t feedbackType) {
  switch (feedbackType) {
    case 3: return 160;   // SSI
    case 6: return 140;   // BiSS
    case 12: return 130;  // BiSS, second variant
    case 7: return 120;   // EnDat
    default: return 200;
  }
}

TVC2Frame_taglia_drive::TVC2Frame_taglia_drive(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kFrameWidth, 520, kVc2PageLine) {
  GroupBox_lista_taglia_correnti = NewTitleGroup(Panel_frm, 16, alTop, 242);
  StringGrid_taglia_corrente = new TStringGrid(this);
  StringGrid_taglia_corrente->Parent = GroupBox_lista_taglia_correnti;
  StringGrid_taglia_corrente->Align = alClient;
  SetUpDriveSizeGrid(StringGrid_taglia_corrente);
  StringGrid_taglia_corrente->OnDrawCell = Bind(this, &TVC2Frame_taglia_drive::StringGrid_taglia_correnteDrawCell);

  // Top 0 does not last: LoadPage places this and the following lines below the grid once it knows
  // the number of sizes.
  TPanel* sizeRow = NewTextPanel(this, Panel_frm, 8, 0, kFrameWidth - 24, false);
  sizeRow->Height = kLineHeight;
  Panel_taglia_drive = NewTextPanel(this, sizeRow, 4, 3, 180, false);
  Panel_nome_taglia_corrente = NewTextPanel(this, sizeRow, 200, 3, 130, true);
  Panel_num_taglia_corrente = NewTextPanel(this, sizeRow, 336, 3, 70, true);
  TPanel* voltRow = NewTextPanel(this, Panel_frm, 8, 0, kFrameWidth - 24, false);
  voltRow->Height = kLineHeight;
  Panel_tens_rete = NewTextPanel(this, voltRow, 4, 3, 180, false);
  Panel_tensione_drive = NewTextPanel(this, voltRow, 200, 3, 130, true);
  FlowPanel_freq_pwm = NewFieldPanel(Panel_frm, kLineHeight);
  FlowPanel_time_i2t_drive = NewFieldPanel(Panel_frm, kLineHeight);
  FlowPanel_lim_freq_I2t = NewFieldPanel(Panel_frm, kLineHeight);
  FlowPanel_overtemp_alarm = NewFieldPanel(Panel_frm, kLineHeight);
  Panel_fault_mancanza_tensione = NewTextPanel(this, Panel_frm, 8, 0, kFrameWidth - 24, false);
  Panel_fault_mancanza_tensione->Height = kLineHeight;
  CheckBox_fault_mancanza_tensione = new TCheckBox(this);
  CheckBox_fault_mancanza_tensione->Parent = Panel_fault_mancanza_tensione;
  CheckBox_fault_mancanza_tensione->SetBounds(4, 6, 300, 18);
  CheckBox_fault_mancanza_tensione->Font->Name = L"Arial";
  CheckBox_fault_mancanza_tensione->Font->Height = -13;
  CheckBox_fault_mancanza_tensione->OnClick = Bind(this, &TVC2Frame_taglia_drive::CheckBox_fault_mancanza_tensioneClick);
  Panel_fault_mancanza_tensione_on_off = NewTextPanel(this, Panel_fault_mancanza_tensione, 320, 3, 40, false);
  Panel_fault_mancanza_tensione_on_off->Font->Style = TFontStyles() << fsBold;

  // Created stopped. LoadPage starts it for an unknown size and the handler stops it again, so it
  // fires once per start.
  Timer_ctrl = new TTimer(this, 30, false, Bind(this, &TVC2Frame_taglia_drive::Timer_ctrlTimer));
}

void TVC2Frame_taglia_drive::CreateEditors() {
  // Kept because LoadPage changes the limits of this editor, so the editors must exist before the
  // first load.
  MemoPwm = AddEditor<uint16_t>(FlowPanel_freq_pwm, Vc2Fields::kFrequencyPWM, 70);
  AddEditor<uint16_t>(FlowPanel_time_i2t_drive, Vc2Fields::kI2tTimeDrive, 70);
  AddEditor<uint16_t>(FlowPanel_lim_freq_I2t, Vc2Fields::kI2tFrequencyLimit, 70);
  AddEditor<uint16_t>(FlowPanel_overtemp_alarm, Vc2Fields::kOverTemperatureAlarm, 70);
}

const DriveSizeTableDescriptor& TVC2Frame_taglia_drive::Table() { return Vc2DriveSizeTableOfModel(Vc2DriveModel()); }

// Returns the zero-based position in the table's sorted order, not the raw size code. A code
// beyond the table is turned away before the search and gives 0xFFFF, which callers must treat as
// unknown.
uint16_t TVC2Frame_taglia_drive::SizePosition() const {
  const DriveSizeTableDescriptor& t = Table();
  const uint8_t code = Image()[Vc2Fields::kDriveSize.offset];
  if (code >= t.Rows) return 0xFFFF;
  return Vc2FindDriveSizeRow(t, code);
}

// Voltage sizes 2 and 3 show no value on any model. Model 0 reads 60 V for both remaining sizes.
// On the others a word of 2 gives size 1 and so 460 V.
UnicodeString TVC2Frame_taglia_drive::VoltageText() const {
  const unsigned v = VoltageSize(ImageU16(Vc2Fields::kSizeOptions.offset));
  if (v >= 2) return kPageNoValue;
  if (Vc2DriveModel() == 0) return L"60 V ";
  return v == 0 ? L"230 V " : L"460 V ";
}

void TVC2Frame_taglia_drive::LoadPage() {
  // The limit depends on the feedback type in the image, so it is renewed on each load.
  MemoPwm->SetLimits(Vc2PwmLimitForFeedback(ImageU16(Vc2Fields::kFeedbackType.offset)), 20);
  MemoPwm->ShowValue();
  const DriveSizeTableDescriptor& t = Table();
  const int n = static_cast<int>(t.Rows);
  // One row more than there are sizes, for the heading in row 0. The count is set before a row is
  // selected below, so that the selection lies within the grid.
  StringGrid_taglia_corrente->RowCount = n + 1;
  const uint16_t p = SizePosition();
  if (p < t.Rows) {
    Panel_nome_taglia_corrente->Caption = DriveSizeRowName(t.Sorted[p].Row) + L" ";
    // Position 4 reads as 5 here and selects grid row 5, since the heading takes row 0.
    Panel_num_taglia_corrente->Caption = L" [ " + std::to_wstring(p + 1) + L"°" + L" ] ";
    StringGrid_taglia_corrente->Row = p + 1;
  } else {
    Panel_nome_taglia_corrente->Caption = kPageNoValue;
    Panel_num_taglia_corrente->Caption = L"--";
    StringGrid_taglia_corrente->Row = 1;
    // The message is left to the timer because a modal box here would hold up the rest of the
    // load, with the lines not yet placed.
    Timer_ctrl->Enabled = true;
  }
  const unsigned model = Vc2DriveModel();
  const bool fault = model == 2 || model == 3;
  // Must be set before the stacking loop, which skips hidden controls.
  Panel_fault_mancanza_tensione->Visible = fault;

  // With a default row height of 20, 9 sizes give 22 * 10 + 102 = 322. With 14 sizes the sum is
  // 432 and the group stops at 400.
  const int group = std::min((StringGrid_taglia_corrente->DefaultRowHeight() + 2) * (n + 1) + 102, kGroupMax);
  GroupBox_lista_taglia_correnti->Height = group;
  // The lines stand one under the other below the list.
  int top = group + 4;
  // The list order is the order on screen. The first two entries are parents, because those text
  // panels sit inside row panels and it is the row that has to move.
  for (TControl* c : std::initializer_list<TControl*>{Panel_taglia_drive->GetParent(), Panel_tens_rete->GetParent(),
                                                      FlowPanel_freq_pwm, FlowPanel_time_i2t_drive,
                                                      FlowPanel_lim_freq_I2t, FlowPanel_overtemp_alarm,
                                                      Panel_fault_mancanza_tensione}) {
    if (!c->GetVisible()) continue;
    c->Top = top;
    top += c->GetHeight();
  }
  // Must name the lowest visible line of the list above, since the frame height is taken from its
  // bottom edge.
  TControl* last = fault ? static_cast<TControl*>(Panel_fault_mancanza_tensione) : FlowPanel_overtemp_alarm;
  Panel_frm->Top = 0;
  Panel_frm->Height = last->GetTop() + last->GetHeight() + 8;
  Height = Panel_frm->GetHeight() + 1;
  Panel_tensione_drive->Caption = VoltageText();
  ShowOnOffState(CheckBox_fault_mancanza_tensione, Panel_fault_mancanza_tensione_on_off,
                 PageBit(ImageU16(Vc2Fields::kSizeOptions.offset), 0));
  StringGrid_taglia_corrente->Invalidate();
}

void TVC2Frame_taglia_drive::TextsPage() {
  Panel_taglia_drive->Caption = Tx(kDriveSize);
  GroupBox_lista_taglia_correnti->Caption = Tx(kSizesList);
  Panel_tens_rete->Caption = Tx(kVoltageDrive);
  CheckBox_fault_mancanza_tensione->Caption = Tx(kFaultAlarm);
  StringGrid_taglia_corrente->Invalidate();
}

// The voltage cannot be edited here, so only its colour follows the rights. It is grey only when
// the current view is 0 and rights bit 0 is clear.
void TVC2Frame_taglia_drive::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(Vc2Fields::kSizeOptions), CheckBox_fault_mancanza_tensione, rights);
  const TColor colour = _VxCm.CurrentViewIndex != 0 || (rights & 1) ? clWindowText : TColor(0x808080);
  Panel_tens_rete->Font->Color = colour;
  Panel_tensione_drive->Font->Color = colour;
}

TVC2Frame_taglia_drive::Cell TVC2Frame_taglia_drive::GridCell(int col, int row) const {
  const uint16_t p = SizePosition();
  // A row holds the temperature of voltage sizes 0 and 1 only.
  const unsigned v = VoltageSize(ImageU16(Vc2Fields::kSizeOptions.offset));
  // In both arguments -1 means none: no position for an unknown size, no column for voltage sizes
  // 2 and 3. Voltage size 1 passes column 3.
  return DriveSizeGridCellOf(Table(), col, row, p == 0xFFFF ? -1 : int32_t{p}, v < 2 ? static_cast<int>(2 + v) : -1);
}

void TVC2Frame_taglia_drive::StringGrid_taglia_correnteDrawCell(TObject*, int col, int row, const TRect& rect,
                                                                TGridDrawState) {
  DrawDriveSizeGridCell(StringGrid_taglia_corrente, row, rect, GridCell(col, row));
}

void TVC2Frame_taglia_drive::Timer_ctrlTimer(TObject*) {
  // Stopped before the box opens, because a modal box keeps handling messages and a running timer
  // would open further boxes on top.
  Timer_ctrl->Enabled = false;
  if (Application) Application->MessageBox(Tx(kUnknownSize), Tx(kAttention), MB_OK | MB_ICONEXCLAMATION);
}

void TVC2Frame_taglia_drive::CheckBox_fault_mancanza_tensioneClick(TObject*) {
  // Ignores clicks raised before the page is ready or while the box is disabled, so that they
  // neither change the image nor reach the drive.
  if (!Ready() || !CheckBox_fault_mancanza_tensione->GetEnabled()) return;
  const bool on = ReadOnOffState(CheckBox_fault_mancanza_tensione, Panel_fault_mancanza_tensione_on_off);
  // Replaces bit 0 alone and keeps the voltage size: a word of 2 becomes 3 when switched on. The
  // image is written first because SendIfLive is given only the offset, not the value.
  SetImageU16(Vc2Fields::kSizeOptions.offset, PageWithBit(ImageU16(Vc2Fields::kSizeOptions.offset), 0, on));
  SendIfLive(Vc2Fields::kSizeOptions.offset);
}

namespace Vc2frm_taglia_drive {
PageUnit& Unit() { return g_unit; }
void PageCreate(uint8_t view, TWinControl* host) { g_unit.PageCreate(view, host); }
uint8_t PageDestroy(uint8_t view) { return g_unit.PageDestroy(view); }
void PageLoad(uint8_t view) { g_unit.PageLoad(view); }
void PageTexts(uint8_t view) { g_unit.PageTexts(view); }
void PageState(uint16_t rights) { g_unit.PageState(rights); }
void PageSize(uint8_t view, PageSizeInfo* info) { g_unit.PageSize(view, info); }
}  // namespace Vc2frm_taglia_drive

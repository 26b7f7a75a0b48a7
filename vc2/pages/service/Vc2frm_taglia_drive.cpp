/*
 * Lists the drive sizes of the table for the current model, marks the one the view's image names
 * and edits the protection values that belong to it. A size code is a row number in the table,
 * while the grid shows the table sorted, so SizePosition translates one into the other for both
 * LoadPage and the cell drawing. The grid stores no texts: its cells are worked out from the image
 * as they are drawn, and so it must be invalidated when data or language change. LoadPage also
 * sets the PWM limit from the feedback type and stacks the visible lines.
 */
#include "vc2/pages/service/Vc2frm_taglia_drive.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/PageBlocks.h"

namespace {

constexpr int kFrameWidth = 520;
constexpr int kGroupMax = 400;
constexpr int kLineHeight = 30;

PageUnit g_unit{"Vc2frm_taglia_drive", MakePageFrame<TVC2Frame_taglia_drive>};

// Bits 1..2; bit 0 of the same word is the voltage fault switch. So 0x0003 means the switch is on
// and the size is 1, 460 V on models other than 0.
unsigned VoltageSize(uint16_t sizeOptions) { return (sizeOptions >> 1) & 3u; }

}  // namespace

// In steps of 0.1 kHz, 160 stands for 16.0 kHz. Types not listed, known or not, get the widest
// limit, 20.0 kHz.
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

  // The two row panels are kept in no member; LoadPage reaches them as the parents of their
  // captions.
  TPanel* sizeRow = NewTextPanel(this, Panel_frm, 8, 0, kFrameWidth - 24, false);
  sizeRow->Height = kLineHeight;
  Panel_taglia_drive = NewTextPanel(this, sizeRow, 4, 3, 180, false);
  Panel_nome_taglia_corrente = NewTextPanel(this, sizeRow, 200, 3, 130, true);
  Panel_num_taglia_corrente = NewTextPanel(this, sizeRow, 336, 3, 70, true);
  TPanel* voltRow = NewTextPanel(this, Panel_frm, 8, 0, kFrameWidth - 24, false);
  voltRow->Height = kLineHeight;
  Panel_tens_rete = NewTextPanel(this, voltRow, 4, 3, 180, false);
  Panel_tensione_drive = NewTextPanel(this, voltRow, 200, 3, 130, true);
  AddDriveSizeRatingRows(*this, *this, kFrameWidth - 24, kLineHeight);
  // The load stacks the lines below the list: none stays docked at the top.
  for (TFlowPanel* p : {FlowPanel_freq_pwm, FlowPanel_time_i2t_drive, FlowPanel_lim_freq_I2t, FlowPanel_overtemp_alarm})
    p->Align = alNone;
  CheckBox_fault_mancanza_tensione->OnClick = Bind(this, &TVC2Frame_taglia_drive::CheckBox_fault_mancanza_tensioneClick);

  // The tick is what brings up the unknown-size message, so it appears after the load and not in
  // the middle of it.
  Timer_ctrl = new TTimer(this, 30, false, Bind(this, &TVC2Frame_taglia_drive::Timer_ctrlTimer));
}

void TVC2Frame_taglia_drive::CreateEditors() {
  MemoPwm = AddEditor<uint16_t>(FlowPanel_freq_pwm, Vc2Fields::kFrequencyPWM, 70);
  AddEditor<uint16_t>(FlowPanel_time_i2t_drive, Vc2Fields::kI2tTimeDrive, 70);
  AddEditor<uint16_t>(FlowPanel_lim_freq_I2t, Vc2Fields::kI2tFrequencyLimit, 70);
  AddEditor<uint16_t>(FlowPanel_overtemp_alarm, Vc2Fields::kOverTemperatureAlarm, 70);
}

const DriveSizeTableDescriptor& TVC2Frame_taglia_drive::Table() { return Vc2DriveSizeTableOfModel(Vc2DriveModel()); }

uint16_t TVC2Frame_taglia_drive::SizePosition() const {
  const DriveSizeTableDescriptor& t = Table();
  const uint8_t code = Image()[Vc2Fields::kDriveSize.offset];
  // The code has to be a row of the table before it is looked up in the sorted list. Callers must
  // test for 0xFFFF before using the result as an index.
  if (code >= t.Rows) return 0xFFFF;
  return Vc2FindDriveSizeRow(t, code);
}

UnicodeString TVC2Frame_taglia_drive::VoltageText() const {
  const unsigned v = VoltageSize(ImageU16(Vc2Fields::kSizeOptions.offset));
  // Tested before the model, so a voltage size of 2 or 3 has no name on model 0 either.
  if (v >= 2) return kPageNoValue;
  if (Vc2DriveModel() == 0) return L"60 V ";
  return v == 0 ? L"230 V " : L"460 V ";
}

void TVC2Frame_taglia_drive::LoadPage() {
  // The limit depends on the feedback type in the image, so it is set anew at each load, before
  // the value is shown.
  MemoPwm->SetLimits(Vc2PwmLimitForFeedback(ImageU16(Vc2Fields::kFeedbackType.offset)), 20);
  MemoPwm->ShowValue();
  const DriveSizeTableDescriptor& t = Table();
  const int n = static_cast<int>(t.Rows);
  // One row more than there are sizes, for the headings; this is why the mark below gets p + 1,
  // and sorted position 0 belongs to grid row 1.
  StringGrid_taglia_corrente->RowCount = n + 1;
  const uint16_t p = SizePosition();
  const UnicodeString name = p < t.Rows ? DriveSizeRowName(t.Sorted[p].Row) : UnicodeString();
  // A null name tells that the code is unknown; p + 1 then has no meaning.
  ShowDriveSizeMark({Panel_nome_taglia_corrente, Panel_num_taglia_corrente, StringGrid_taglia_corrente, Timer_ctrl},
                    p < t.Rows ? &name : nullptr, p + 1);
  const unsigned model = Vc2DriveModel();
  const bool fault = model == 2 || model == 3;
  Panel_fault_mancanza_tensione->Visible = fault;

  // The list grows with the table up to 400. With a row height of 24, ten sizes give 26 * 11 + 102
  // = 388, and eleven would give 414 and are cut to 400.
  const int group = std::min((StringGrid_taglia_corrente->DefaultRowHeight() + 2) * (n + 1) + 102, kGroupMax);
  GroupBox_lista_taglia_correnti->Height = group;
  // The lines stand one under the other below the list.
  int top = group + 4;
  for (TControl* c : std::initializer_list<TControl*>{Panel_taglia_drive->GetParent(), Panel_tens_rete->GetParent(),
                                                      FlowPanel_freq_pwm, FlowPanel_time_i2t_drive,
                                                      FlowPanel_lim_freq_I2t, FlowPanel_overtemp_alarm,
                                                      Panel_fault_mancanza_tensione}) {
    if (!c->GetVisible()) continue;
    c->Top = top;
    top += c->GetHeight();
  }
  // The page ends at the lowest visible line, so the hidden fault line must not be used for the
  // height.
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
  Panel_taglia_drive->Caption = Tx(kDriveSizeCaption);
  GroupBox_lista_taglia_correnti->Caption = Tx(kDriveSizeListCaption);
  Panel_tens_rete->Caption = Tx(kDriveSizeVoltage);
  CheckBox_fault_mancanza_tensione->Caption = Tx(kDriveSizeFaultAlarm);
  StringGrid_taglia_corrente->Invalidate();
}

void TVC2Frame_taglia_drive::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(Vc2Fields::kSizeOptions), CheckBox_fault_mancanza_tensione, rights);
  // These texts are not editable, so they get only a colour: grey when view 0 is current and bit 0
  // of the rights is clear, normal otherwise.
  const TColor colour = _VxCm.CurrentViewIndex != 0 || (rights & 1) ? clWindowText : TColor(0x808080);
  Panel_tens_rete->Font->Color = colour;
  Panel_tensione_drive->Font->Color = colour;
}

TVC2Frame_taglia_drive::Cell TVC2Frame_taglia_drive::GridCell(int col, int row) const {
  const uint16_t p = SizePosition();
  // A row holds the temperature of voltage sizes 0 and 1 only.
  const unsigned v = VoltageSize(ImageU16(Vc2Fields::kSizeOptions.offset));
  // The missing position 0xFFFF becomes -1, which matches no row. The last argument is 2 for
  // voltage size 0, 3 for size 1 and -1 when the size has no temperature.
  return DriveSizeGridCellOf(Table(), col, row, p == 0xFFFF ? -1 : int32_t{p}, v < 2 ? static_cast<int>(2 + v) : -1);
}

void TVC2Frame_taglia_drive::StringGrid_taglia_correnteDrawCell(TObject*, int col, int row, const TRect& rect,
                                                                TGridDrawState) {
  DrawDriveSizeGridCell(StringGrid_taglia_corrente, row, rect, GridCell(col, row));
}

void TVC2Frame_taglia_drive::Timer_ctrlTimer(TObject*) { WarnUnknownDriveSize(Timer_ctrl); }

void TVC2Frame_taglia_drive::CheckBox_fault_mancanza_tensioneClick(TObject*) {
  // Flag 0 shares its word with the voltage size, so only that one bit may change here.
  FlagCheckClicked(*this, Vc2Fields::kSizeOptions.offset, CheckBox_fault_mancanza_tensione,
                   Panel_fault_mancanza_tensione_on_off, 0);
}

PAGE_UNIT_CALLBACKS(Vc2frm_taglia_drive, g_unit)

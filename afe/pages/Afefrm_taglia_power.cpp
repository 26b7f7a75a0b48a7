/*
 * Lets the user choose a drive size from a sorted table and store it in the AFE image, beside the
 * ratings and a fault check box that belong to it. LoadPage marks the stored size and stacks the
 * rows below the list; a click on a grid row only updates the selection panels; Enter or the
 * button runs ApplySelectedSize, which stores and sends the size with its over-temperature
 * threshold. Grid rows count from 1 below the header and table positions from 0, so row r is
 * Sorted[r - 1]. The image holds a record's RowIndex, not its place in the sorted table.
 */
#include "afe/pages/Afefrm_taglia_power.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "afe/model/AfeSizeTable.h"
#include "core/Globvar.h"
#include "core/forms/EditRightsStates.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/PageBlocks.h"

namespace {

constexpr int kFrameWidth = 535;
constexpr int kLine = 30;
// Upper bound for the height of the list group; a longer table is scrolled inside the grid instead
// of pushing the rows below it further down.
constexpr int kListMax = 400;

const LangText4 kSetSize = {{L"Imposta taglia", L"Set currents Sizes", L"Régler la taille", L"设定规格"}};

AfePageUnit g_unit{"Afefrm_taglia_power", MakePageFrame<TAfeFrame_taglia_power>};

const DriveSizeTableDescriptor& Table() { return AfeSizeTableDescriptor(); }

}  // namespace

TAfeFrame_taglia_power::TAfeFrame_taglia_power(TComponent* owner, uint8_t view)
    : TAfePageFrame(owner, view, kFrameWidth - 1, 574) {
  SetBounds(0, 0, kFrameWidth, 577);
  GroupBox_lista_taglia_correnti = NewTitleGroup(Panel_frm, 16, alTop, 300);
  ControlBar_taglia_drive = NewTextPanel(this, GroupBox_lista_taglia_correnti, 4, 20, kFrameWidth - 30, false);
  ControlBar_taglia_drive->Align = alTop;
  ControlBar_taglia_drive->Height = kLine;
  // The bar with the button and the two selection panels starts hidden; Enter in the grid applies
  // a size without it.
  ControlBar_taglia_drive->Visible = false;
  BitBtn_carica_drive = new TBitBtn(this);
  BitBtn_carica_drive->Parent = ControlBar_taglia_drive;
  BitBtn_carica_drive->SetBounds(2, 2, 130, 26);
  BitBtn_carica_drive->OnClick = Bind(this, &TAfeFrame_taglia_power::BitBtn_carica_driveClick);
  Panel_num_taglia_corrente_select = NewTextPanel(this, ControlBar_taglia_drive, 140, 3, 60, true);
  Panel_taglia_corrente_select = NewTextPanel(this, ControlBar_taglia_drive, 206, 3, 100, true);

  Panel_taglia_drive = NewTextPanel(this, GroupBox_lista_taglia_correnti, 4, 0, kFrameWidth - 30, false);
  Panel_taglia_drive->Align = alTop;
  Panel_taglia_drive->Height = kLine;
  Panel_nome_taglia_corrente = NewTextPanel(this, Panel_taglia_drive, kFrameWidth - 30 - 95, 3, 87, true);
  Panel_num_taglia_corrente = NewTextPanel(this, Panel_taglia_drive, kFrameWidth - 30 - 144, 3, 43, true);

  Panel_taglia_corrente = NewTextPanel(this, GroupBox_lista_taglia_correnti, 0, 0, kFrameWidth - 30, false);
  Panel_taglia_corrente->Align = alClient;
  StringGrid_taglia_corrente = new TStringGrid(this);
  StringGrid_taglia_corrente->Parent = Panel_taglia_corrente;
  StringGrid_taglia_corrente->Align = alClient;
  SetUpDriveSizeGrid(StringGrid_taglia_corrente);
  // Whole rows are selected because only the grid's Row says which size is meant; the column plays
  // no part.
  StringGrid_taglia_corrente->Options = StringGrid_taglia_corrente->Options() << goRowSelect;
  StringGrid_taglia_corrente->OnDrawCell = Bind(this, &TAfeFrame_taglia_power::StringGrid_taglia_correnteDrawCell);
  StringGrid_taglia_corrente->OnClick = Bind(this, &TAfeFrame_taglia_power::StringGrid_taglia_correnteClick);
  StringGrid_taglia_corrente->OnKeyPress = Bind(this, &TAfeFrame_taglia_power::StringGrid_taglia_correnteKeyPress);

  Panel_tens_rete = NewTextPanel(this, Panel_frm, 8, 0, kFrameWidth - 30, false);
  Panel_tens_rete->Height = kLine;
  Panel_tensione_drive = NewTextPanel(this, Panel_tens_rete, kFrameWidth - 30 - 83, 3, 75, true);
  AddDriveSizeRatingRows(*this, *this, kFrameWidth - 30, kLine);
  // LoadPage places these rows itself with SetBounds. With an alignment left on, the parent would
  // move them again at its next layout.
  for (TControl* c : std::initializer_list<TControl*>{FlowPanel_freq_pwm, FlowPanel_time_i2t_drive,
                                                      FlowPanel_lim_freq_I2t, FlowPanel_overtemp_alarm})
    c->Align = alNone;
  CheckBox_fault_mancanza_tensione->OnClick =
      Bind(this, &TAfeFrame_taglia_power::CheckBox_fault_mancanza_tensioneClick);

  // The timer is created stopped. LoadPage passes it to ShowDriveSizeMark together with the result
  // of the size lookup, and its tick goes to WarnUnknownDriveSize.
  Timer_ctrl = new TTimer(this, 30, false, Bind(this, &TAfeFrame_taglia_power::Timer_ctrlTimer));
}

void TAfeFrame_taglia_power::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_freq_pwm, AfeFields::kFrequencyPWM, 60);
  AddEditor<uint16_t>(FlowPanel_time_i2t_drive, AfeFields::kI2tTime_46, 60);
  AddEditor<uint16_t>(FlowPanel_lim_freq_I2t, AfeFields::kI2tFrequencyLimit, 60);
  // This editor is kept in a member because ApplySelectedSize changes its value in the image and
  // must then show it again.
  MemoOverTemperature = AddEditor<uint16_t>(FlowPanel_overtemp_alarm, AfeFields::kOverTemperatureAlarm, 60);
}

// Looks up the stored size code and returns its 0-based place in the sorted table; callers take a
// negative result as a code the table does not have.
int32_t TAfeFrame_taglia_power::SizePosition() const {
  return AfeSizeRowPosition(Image()[AfeFields::kCurrentSize.offset]);
}

unsigned TAfeFrame_taglia_power::VoltageClass() const { return (ImageU16(AfeFields::kVoltageSize.offset) >> 1) & 3u; }

// The marked position is that of the size stored in the image, not of the row the user has
// selected, so the mark moves only when a size is applied or another image is loaded.
DriveSizeGridCell TAfeFrame_taglia_power::GridCell(int col, int row) const {
  // A row holds two thresholds: class 0, and any other class.
  return DriveSizeGridCellOf(Table(), col, row, SizePosition(), VoltageClass() == 0 ? 2 : 3);
}

void TAfeFrame_taglia_power::ShowSelection() {
  const int r = StringGrid_taglia_corrente->Row;
  const DriveSizeTableDescriptor& t = Table();
  // Row 0 is the header and has no record. The test for r >= 1 comes before the cast, so the
  // unsigned comparison never sees a negative row.
  const bool inTable = r >= 1 && static_cast<uint32_t>(r) <= t.Rows;
  Panel_taglia_corrente_select->Caption = inTable ? DriveSizeRowName(t.Sorted[r - 1].Row) + L" " : UnicodeString();
  Panel_num_taglia_corrente_select->Caption = DriveSizePositionText(r);
}

void TAfeFrame_taglia_power::LoadPage() {
  const DriveSizeTableDescriptor& t = Table();
  const int n = static_cast<int>(t.Rows);
  // One row more than the table has records, for the header.
  StringGrid_taglia_corrente->RowCount = n + 1;
  const int32_t p = SizePosition();
  const UnicodeString name = p >= 0 ? DriveSizeRowName(t.Sorted[p].Row) : UnicodeString();
  // A size at position 4 is passed with its name and the number 5; a code outside the table is
  // passed with a null name.
  ShowDriveSizeMark({Panel_nome_taglia_corrente, Panel_num_taglia_corrente, StringGrid_taglia_corrente, Timer_ctrl},
                    p >= 0 ? &name : nullptr, p + 1);
  ShowSelection();
  const unsigned v = VoltageClass();
  Panel_tensione_drive->Caption = v == 0 ? L"230 V " : v == 1 ? L"460 V " : kPageNoValue;

  // Fits the group to the table up to kListMax. With grid rows 20 high and both bars at 30, ten
  // sizes need 22 * 11 + 15 + 30 + 30 + 15 = 332, while fifteen would need 442 and are held at
  // 400.
  const int list = std::min((StringGrid_taglia_corrente->DefaultRowHeight() + 2) * (n + 1) + 15 +
                                ControlBar_taglia_drive->GetHeight() + Panel_taglia_drive->GetHeight() + 15,
                            kListMax);
  GroupBox_lista_taglia_correnti->Height = list;
  // The six rows follow the list without gaps. For a list of 400 their tops run 404, 434 and so on
  // to 554, so the panel ends at 554 + 30 + 8 = 592 and the frame is 593 high.
  int top = list + 4;
  for (TControl* c : std::initializer_list<TControl*>{Panel_tens_rete, FlowPanel_freq_pwm, FlowPanel_time_i2t_drive,
                                                      FlowPanel_lim_freq_I2t, FlowPanel_overtemp_alarm,
                                                      Panel_fault_mancanza_tensione}) {
    c->SetBounds(8, top, kFrameWidth - 30, kLine);
    top += kLine;
  }
  Panel_frm->Top = 0;
  Panel_frm->Height = Panel_fault_mancanza_tensione->GetTop() + Panel_fault_mancanza_tensione->GetHeight() + 8;
  Height = Panel_frm->GetHeight() + 1;
  // The fault flag is bit 0 of the same word that holds the voltage class in bits 1 and 2.
  ShowOnOffState(CheckBox_fault_mancanza_tensione, Panel_fault_mancanza_tensione_on_off,
                 PageBit(ImageU16(AfeFields::kVoltageSize.offset), 0));
  // Cells are drawn on demand from the table and the image, so a change of the stored size is seen
  // only after a repaint.
  StringGrid_taglia_corrente->Invalidate();
}

void TAfeFrame_taglia_power::TextsPage() {
  Panel_taglia_drive->Caption = Tx(kDriveSizeCaption);
  GroupBox_lista_taglia_correnti->Caption = Tx(kDriveSizeListCaption);
  BitBtn_carica_drive->Caption = Tx(kSetSize);
  Panel_tens_rete->Caption = Tx(kDriveSizeVoltage);
  CheckBox_fault_mancanza_tensione->Caption = Tx(kDriveSizeFaultAlarm);
  StringGrid_taglia_corrente->Invalidate();
}

// The button follows the rights of the size field and the check box those of the voltage word,
// because these are the fields they write. The plain panels have no field of their own and take
// only the protected or the normal colour.
void TAfeFrame_taglia_power::StatePage(uint16_t rights) {
  uint8_t protectedOn = 0, normalOn = 0;
  TColor protectedColour = clWindowText, normalColour = clWindowText;
  EditRightsToStates2(static_cast<uint8_t>(rights), protectedOn, normalOn, protectedColour, normalColour);
  ApplyEditRightsEdit(Field<uint8_t>(AfeFields::kCurrentSize), BitBtn_carica_drive, rights);
  Panel_num_taglia_corrente_select->Font->Color = protectedColour;
  Panel_taglia_corrente_select->Font->Color = protectedColour;
  Panel_tens_rete->Font->Color = normalColour;
  Panel_tensione_drive->Font->Color = normalColour;
  ApplyEditRightsEdit(Field<uint16_t>(AfeFields::kVoltageSize), CheckBox_fault_mancanza_tensione, rights);
}

// Stores the selected row's size in the image, updates what the page shows, then sends the
// changes. The image is written first because SendIfLive is given only an offset, not a value. A
// row outside the table leaves everything as it was.
void TAfeFrame_taglia_power::ApplySelectedSize() {
  const int r = StringGrid_taglia_corrente->Row;
  const DriveSizeTableDescriptor& t = Table();
  if (r < 1 || static_cast<uint32_t>(r) > t.Rows) return;
  const DriveSizeRecord& rec = t.Sorted[r - 1];
  // The code stored is the record's RowIndex: for grid row 3 it is that of Sorted[2], which need
  // not be 2 because the table is sorted.
  Image()[AfeFields::kCurrentSize.offset] = rec.RowIndex;
  Panel_nome_taglia_corrente->Caption = DriveSizeRowName(rec.Row) + L" ";
  Panel_num_taglia_corrente->Caption = DriveSizePositionText(r);
  // The alarm threshold depends on both size and voltage class, so a new size replaces whatever
  // threshold was set before.
  SetImageU16(AfeFields::kOverTemperatureAlarm.offset,
              AfeSizeRowOverTemperature(rec.Row, static_cast<uint8_t>(VoltageClass())));
  MemoOverTemperature->ShowValue();
  // GridCell reads the stored size again when the grid repaints, which moves the mark to the new
  // row.
  StringGrid_taglia_corrente->Invalidate();
  // The size first: the drive takes the alarm threshold for its new size.
  SendIfLive(AfeFields::kCurrentSize.offset);
  SendIfLive(AfeFields::kOverTemperatureAlarm.offset);
}

void TAfeFrame_taglia_power::StringGrid_taglia_correnteDrawCell(TObject*, int col, int row, const TRect& rect,
                                                                TGridDrawState) {
  DrawDriveSizeGridCell(StringGrid_taglia_corrente, row, rect, GridCell(col, row));
}

// A click previews the row in the selection panels and leaves the image alone.
void TAfeFrame_taglia_power::StringGrid_taglia_correnteClick(TObject*) { ShowSelection(); }

void TAfeFrame_taglia_power::StringGrid_taglia_correnteKeyPress(TObject*, wchar_t& key) {
  if (key == L'\r') ApplySelectedSize();
}

void TAfeFrame_taglia_power::BitBtn_carica_driveClick(TObject*) { ApplySelectedSize(); }

// The last argument is the bit number and must stay 0, since bits 1 and 2 of this word are the
// voltage class.
void TAfeFrame_taglia_power::CheckBox_fault_mancanza_tensioneClick(TObject*) {
  FlagCheckClicked(*this, AfeFields::kVoltageSize.offset, CheckBox_fault_mancanza_tensione,
                   Panel_fault_mancanza_tensione_on_off, 0);
}

void TAfeFrame_taglia_power::Timer_ctrlTimer(TObject*) { WarnUnknownDriveSize(Timer_ctrl); }

AFE_PAGE_CALLBACKS(Afefrm_taglia_power, g_unit)

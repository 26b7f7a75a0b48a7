/*
 * Builds and updates the parts that the drive-size pages share: the rating rows, the list's frame
 * and the mark of the stored size. The building functions create controls owned by the page and
 * hand back their pointers; the page keeps these and passes the mark's controls to
 * ShowDriveSizeMark. Without a size to name, that function starts the warning timer, and
 * WarnUnknownDriveSize stops the timer again and shows the message.
 */
#include "pages/DriveSizeRows.h"

#include <string>

#include "pages/FieldPanelRows.h"
#include "pages/PageBlocks.h"

const LangText4 kDriveSizeCaption = {{L"Taglia Drive", L"Drive Size", L"Taille variateur", L"驱动器规格"}};
const LangText4 kDriveSizeListCaption = {
    {L"Lista Taglie Correnti", L"Currents Sizes List", L"Liste des tailles de courant", L"电流规格列表"}};
const LangText4 kDriveSizeVoltage = {{L"Tensione drive", L"Voltage drive", L"Tension variateur", L"驱动器电压"}};
const LangText4 kDriveSizeFaultAlarm = {
    {L"Allarme mancanza tensione", L"Voltage fault alarm", L"Alarme manque de tension", L"电压故障报警"}};
const LangText4 kDriveSizeListTitles[kDriveSizeListSharedTitles] = {{{L"N°", L"N°", L"N°", L"N°"}},
                                                                      {{L"Nome", L"Name", L"Nom", L"名称"}},
                                                                      {{L"Sonda", L"Probe", L"Sonde", L"探头"}},
                                                                      {{L"I(pk)", L"I(pk)", L"I(pk)", L"I(pk)"}},
                                                                      {{L"I(Nom)", L"I(Nom)", L"I(Nom)", L"I(Nom)"}},
                                                                      {{L"T. Max", L"T. Max", L"T. Max", L"T. Max"}}};

namespace {

const LangText4 kUnknownSize = {
    {L"Taglia drive sconosciuta. Aggiornare il software!", L"Drive size unknown. Update the software!",
     L"Taille variateur inconnue. Mettez à jour le logiciel!", L"驱动器规格未知。请更新软件!"}};
const LangText4 kAttention = {{L"Attenzione", L"Attention", L"Attention", L"注意"}};

}  // namespace

VoltageFaultRow NewVoltageFaultRow(TPageFrame& page, int width, int height) {
  VoltageFaultRow r;
  r.Row = NewTextPanel(&page, page.Panel_frm, 8, 0, width, false);
  r.Row->Height = height;
  r.Check = new TCheckBox(&page);
  r.Check->Parent = r.Row;
  r.Check->SetBounds(4, 6, 300, 18);
  r.Check->Font->Name = L"Arial";
  r.Check->Font->Height = -13;
  r.OnOff = NewTextPanel(&page, r.Row, 320, 3, 40, false);
  r.OnOff->Font->Style = TFontStyles() << fsBold;
  return r;
}

void AddDriveSizeRatingRows(TPageFrame& page, DriveSizeRatingRows& rows, int width, int height) {
  NewFieldPanels(page, page.Panel_frm, height,
                 {&rows.FlowPanel_freq_pwm, &rows.FlowPanel_time_i2t_drive, &rows.FlowPanel_lim_freq_I2t,
                  &rows.FlowPanel_overtemp_alarm});
  // Panel_tens_rete and Panel_tensione_drive are not set here; they stay as the caller left them.
  const VoltageFaultRow fault = NewVoltageFaultRow(page, width, height);
  rows.Panel_fault_mancanza_tensione = fault.Row;
  rows.CheckBox_fault_mancanza_tensione = fault.Check;
  rows.Panel_fault_mancanza_tensione_on_off = fault.OnOff;
}

void SetUpDriveSizeList(TStringGrid* grid, int columns, const int* widths, int rowHeight) {
  grid->ColCount = columns;
  // The title row and one body row, set before FixedRows, since a grid needs a row that is not
  // fixed.
  grid->RowCount = 2;
  grid->FixedCols = 1;
  grid->FixedRows = 1;
  grid->DefaultRowHeight = rowHeight;
  // The widths array must hold at least as many entries as there are columns.
  for (int i = 0; i < columns; ++i) grid->ColWidths[i] = widths[i];
  grid->DefaultDrawing = false;
}

UnicodeString DriveSizePositionText(int position) {
  return L" [ " + std::to_wstring(position) + L"°" + L" ] ";
}

void ShowDriveSizeMark(const DriveSizeMark& mark, const UnicodeString* name, int position) {
  if (name) {
    mark.Name->Caption = *name + L" ";
    mark.Number->Caption = DriveSizePositionText(position);
    // Position is 1-based and row 0 holds the titles, so the numbers agree: position 3 is grid row
    // 3.
    mark.Grid->Row = position;
    return;
  }
  // An empty list has no first row to stand on.
  if (mark.Grid->RowCount() > 1) mark.Grid->Row = 1;
  mark.Name->Caption = kPageNoValue;
  mark.Number->Caption = L"--";
  // Every call without a name starts the timer again, so an unknown size shown anew warns anew.
  mark.Warning->Enabled = true;
}

void WarnUnknownDriveSize(TTimer* timer) {
  // Stopped before the box opens: a message box handles messages while it waits, and a running
  // timer could open a second one over it.
  timer->Enabled = false;
  if (Application) Application->MessageBox(Tx(kUnknownSize), Tx(kAttention), MB_OK | MB_ICONEXCLAMATION);
}

/*
 * Lists the drive sizes, marks the one held by the view's image and writes a newly chosen one
 * back. Grid row r stands for entry r - 1 of the sorted size table, row 0 being the title, and
 * cell texts are worked out while painting, so a change of table, language or size needs a
 * repaint. Selecting a row only previews it in the selection panels; the button or Enter commits
 * it. A commit changes the size code and, for voltage classes 0 and 1, the over-temperature
 * threshold, and sends them when view 0 is in use.
 */
#include "vc1/pages/VC1Frm_taglia_drive.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/DriveSizeRows.h"
#include "pages/PageBlocks.h"
#include "vc1/model/Vc1DriveSize.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/Vc1PageParts.h"

#include "pages/ParameterTexts.h"

namespace {

constexpr int kFrameWidth = 470;
// One width per column, 402 pixels in total, which fits the 450-pixel panel around the grid.
constexpr int kColWidths[TVC1Frame_taglia_drive::kColumns] = {30, 80, 66, 66, 66, 60, 34};
constexpr int kRowHeight = 18;
constexpr int kLine = 30;

const LangText4 kSetSize = {{L"Imposta taglia", L"Set currents Sizes", L"Définir la taille", L"设定规格"}};
const LangText4 kNoClassTable = {
    {L"La classe di tensione del drive non ha una temperatura massima nella tabella delle taglie: soglia di "
     L"sovratemperatura non scritta.",
     L"The drive's voltage class has no maximum temperature in the size table: over-temperature threshold not "
     L"written.",
     L"La classe de tension du variateur n'a pas de température maximale dans la table des tailles : seuil de "
     L"surchauffe non écrit.",
     L"驱动器的电压等级在规格表中没有最高温度:未写入过温阈值。"}};
// The title of the last column, after the six every line's list shows.
const LangText4 kIdTitle = paramtext::kID;

Vc1PageUnit g_unit{"VC1Frm_taglia_drive", MakePageFrame<TVC1Frame_taglia_drive>};

UnicodeString Fmt(const wchar_t* format, double v) { return memo::FormatFloat(format, v, memo::DecimalSeparator()); }

// The image of the view in use, which may differ from the view of the frame that asks; null when
// the index is beyond the two views.
uint8_t* ViewImage() { return _VxCm.CurrentViewIndex < 2 ? _VC1.DriveImage[_VxCm.CurrentViewIndex] : nullptr; }

// Bit 1 of the flags the connected drive reported: its size is fixed.
bool SizeLocked() {
  // The lock is held until the return. It is a plain std::mutex, so a caller must not hold
  // ImageLock already.
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return (_VC1.Link.Identity.Flags & 0x02) != 0;
}

}  // namespace

TVC1Frame_taglia_drive::TVC1Frame_taglia_drive(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, kFrameWidth, 480) {
  Panel_taglia_drive = NewTextPanel(this, Panel_frm, 8, 6, kFrameWidth - 24, false);
  Panel_nome_taglia_corrente = NewTextPanel(this, Panel_taglia_drive, 200, 0, 120, true);
  Panel_num_taglia_corrente = NewTextPanel(this, Panel_taglia_drive, 326, 0, 70, true);

  GroupBox_lista_taglia_correnti = NewTitleGroup(Panel_frm, 16, alNone, 260);
  GroupBox_lista_taglia_correnti->SetBounds(4, 36, kFrameWidth - 12, 260);
  ControlBar_set_taglia_cor = NewBlankPanel(this, GroupBox_lista_taglia_correnti, alTop, kFrameWidth - 20, 32);
  BitBtn_carica_drive = new TBitBtn(this);
  BitBtn_carica_drive->Parent = ControlBar_set_taglia_cor;
  BitBtn_carica_drive->SetBounds(4, 3, 150, 26);
  BitBtn_carica_drive->OnClick = Bind(this, &TVC1Frame_taglia_drive::BitBtn_carica_driveClick);
  Panel_num_taglia_corrente_select = NewTextPanel(this, ControlBar_set_taglia_cor, 200, 4, 70, true);
  Panel_taglia_corrente_select = NewTextPanel(this, ControlBar_set_taglia_cor, 276, 4, 120, true);
  Panel_taglia_corrente = NewBlankPanel(this, GroupBox_lista_taglia_correnti, alClient, kFrameWidth - 20, 200);
  StringGrid_taglia_corrente = new TStringGrid(this);
  StringGrid_taglia_corrente->Parent = Panel_taglia_corrente;
  StringGrid_taglia_corrente->Align = alClient;
  SetUpDriveSizeList(StringGrid_taglia_corrente, kColumns, kColWidths, kRowHeight);
  StringGrid_taglia_corrente->OnDrawCell = Bind(this, &TVC1Frame_taglia_drive::StringGrid_taglia_correnteDrawCell);
  StringGrid_taglia_corrente->OnClick = Bind(this, &TVC1Frame_taglia_drive::StringGrid_taglia_correnteClick);
  StringGrid_taglia_corrente->OnKeyPress = Bind(this, &TVC1Frame_taglia_drive::StringGrid_taglia_correnteKeyPress);

  Panel_tens_rete = NewTextPanel(this, Panel_frm, 8, 304, kFrameWidth - 24, false);
  Panel_tensione_drive = NewTextPanel(this, Panel_tens_rete, 200, 0, 120, true);
  FlowPanel_time_i2t_drive = NewFieldPanel(Panel_frm, kLine);
  FlowPanel_lim_freq_I2t = NewFieldPanel(Panel_frm, kLine);
  FlowPanel_overtemp_alarm = NewFieldPanel(Panel_frm, kLine);
  // The three field rows get tops 336, 366 and 396.
  int top = 336;
  for (TFlowPanel* p : {FlowPanel_time_i2t_drive, FlowPanel_lim_freq_I2t, FlowPanel_overtemp_alarm}) {
    p->Align = alNone;
    p->SetBounds(8, top, kFrameWidth - 24, kLine);
    top += kLine;
  }
  // LoadPage hands this timer to ShowDriveSizeMark. The check for an unknown size thus runs from a
  // tick and not inside the load.
  Timer_ctrl = new TTimer(this, 30, false, Bind(this, &TVC1Frame_taglia_drive::Timer_ctrlTimer));
}

void TVC1Frame_taglia_drive::CreateEditors() {
  MemoI2tTime = AddEditor<uint16_t>(FlowPanel_time_i2t_drive, Vc1Fields::kDriveI2tTime, 1, 1, 250, 60);
  MemoI2tFrequency = AddEditor<uint16_t>(FlowPanel_lim_freq_I2t, Vc1Fields::kI2tFrequencyLimit, 2, 0, 1000, 60);
  MemoOverTemperature = AddEditor<uint16_t>(FlowPanel_overtemp_alarm, Vc1Fields::kOverTemperature, 1, 10, 2000, 60);
}

void TVC1Frame_taglia_drive::ShowSelectedRow() {
  const vc1::DriveSizeTable& t = _VC1.SizeTable;
  const int r = StringGrid_taglia_corrente->Row;
  // The title row, a row past the table and a table not yet sorted leave the preview captions as
  // they were.
  if (r < 1 || r > t.Count || !t.Sorted) return;
  Panel_taglia_corrente_select->Caption = Vc1SizeRowName(t.Sorted[r - 1].Row) + L" ";
  Panel_num_taglia_corrente_select->Caption = DriveSizePositionText(r);
}

// Decides whether a size may be chosen at all: not for model bits other than 0, and otherwise only
// while the connected drive does not report its size as fixed. This acts on the panel around the
// grid, while StatePage enables the grid itself by the user's rights, so the list takes input only
// when both allow it.
void TVC1Frame_taglia_drive::ShowVoltage() {
  const unsigned cls = Vc1VoltageClassOf(Image());
  if (Vc1PageModelBits() != 0) {
    ControlBar_set_taglia_cor->Visible = false;
    Panel_taglia_corrente->Enabled = false;
    Panel_tensione_drive->Caption = Vc1VoltageClassText(cls, L"----");
    return;
  }
  const bool open = !SizeLocked();
  ControlBar_set_taglia_cor->Visible = open;
  Panel_taglia_corrente->Enabled = open;
  Panel_tensione_drive->Caption = Vc1VoltageClassText(cls, kPageNoValue);
}

// Finds the stored size in the sorted list. The image holds a code, not a list position: if code 5
// is sorted to position 2, its grid row is 3.
void TVC1Frame_taglia_drive::LoadPage() {
  const vc1::DriveSizeTable& t = _VC1.SizeTable;
  const int n = t.Count;
  // One row more than the table, for the titles.
  StringGrid_taglia_corrente->RowCount = n + 1;
  const uint8_t code = Image()[vc1off::DriveSize];
  // A code not below the row count is treated as unknown without a search; 0xFFFF stands for not
  // found and fails the p < n tests below.
  const uint16_t p = code < n ? Vc1FindDriveSizeRow(t, code) : 0xFFFF;
  const UnicodeString name = p < n ? Vc1SizeRowName(t.Sorted[p].Row) : UnicodeString();
  // An unknown code is passed on as a null name, in which case the position argument has no
  // meaning.
  ShowDriveSizeMark({Panel_nome_taglia_corrente, Panel_num_taglia_corrente, StringGrid_taglia_corrente, Timer_ctrl},
                    p < n ? &name : nullptr, p + 1);
  ShowSelectedRow();
  ShowVoltage();
  StringGrid_taglia_corrente->Invalidate();
}

void TVC1Frame_taglia_drive::TextsPage() {
  Panel_taglia_drive->Caption = Tx(kDriveSizeCaption);
  GroupBox_lista_taglia_correnti->Caption = Tx(kDriveSizeListCaption);
  BitBtn_carica_drive->Caption = Tx(kSetSize);
  Panel_tens_rete->Caption = Tx(kDriveSizeVoltage);
  // The column titles are painted from the text tables and are no captions, so a change of
  // language shows after a repaint.
  StringGrid_taglia_corrente->Invalidate();
}

void TVC1Frame_taglia_drive::StatePage(uint16_t rights) {
  const Vc1EditState st = Vc1EditStateOf(static_cast<uint8_t>(rights));
  // The button follows the rights of the size field, because that is the field it writes.
  ApplyEditRightsEdit(Image() + vc1off::DriveSize, BitBtn_carica_drive, rights);
  StringGrid_taglia_corrente->Enabled = st.editable;
  Panel_taglia_corrente_select->Font->Color = st.editableColour;
  Panel_num_taglia_corrente_select->Font->Color = st.editableColour;
  Panel_tens_rete->Font->Color = st.readableColour;
  Panel_tensione_drive->Font->Color = st.readableColour;
}

void TVC1Frame_taglia_drive::BitBtn_carica_driveClick(TObject*) {
  // Works on the frame of the view in use, as the user sees it.
  TVC1Frame_taglia_drive* f = VC1Frame_taglia_drive(_VxCm.CurrentViewIndex);
  // Frame and image are both taken from the current view index, so the row read and the image
  // written belong together.
  uint8_t* image = ViewImage();
  const vc1::DriveSizeTable& t = _VC1.SizeTable;
  if (!f || !image || !t.Sorted) return;
  const int r = f->StringGrid_taglia_corrente->Row;
  if (r < 1 || r > t.Count) return;
  const uint8_t code = t.Sorted[r - 1].Code;
  // A code without a table row stops here, before the image is touched.
  const vc1::DriveSizeRow* row = Vc1DriveSizeRowOf(t, code);
  if (!row) return;
  // The image is changed before the sends below, which are given addresses inside it.
  image[vc1off::DriveSize] = code;
  f->Panel_nome_taglia_corrente->Caption = Vc1SizeRowName(*row) + L" ";
  f->Panel_num_taglia_corrente->Caption = DriveSizePositionText(r);
  // The rows hold a maximum temperature for classes 0 and 1 only: for any
  // other class the threshold stays as it is, and the user is told.
  const unsigned cls = Vc1VoltageClassOf(image);
  const bool threshold = cls < 2;
  if (threshold) {
    // Copied without scaling: both sides hold tenths of a degree, so a row value of 800 is stored
    // as 800 and the grid shows it as 80.0°.
    Vc1PutImageU16(image, vc1off::OverTemperature, row->MaxTemperature[cls]);
    // The threshold was changed behind its editor, which would otherwise go on showing the old
    // number.
    if (f->MemoOverTemperature) f->MemoOverTemperature->ShowValue();
  }
  // Only view 0 sends; in the other view the change stays in its image.
  if (_VxCm.CurrentViewIndex == 0) {
    f->Send(image + vc1off::DriveSize);
    if (threshold) f->Send(image + vc1off::OverTemperature);
  }
  f->StringGrid_taglia_corrente->Invalidate();
  // Comes last, so the size is already stored and, for view 0, handed over for sending while the
  // message waits for the user.
  if (!threshold && Application) Application->MessageBox(Tx(kNoClassTable), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONEXCLAMATION);
}

void TVC1Frame_taglia_drive::StringGrid_taglia_correnteKeyPress(TObject* sender, wchar_t& key) {
  // 13 is the Enter key, which commits the selected row just as the button does.
  if (key == 13) BitBtn_carica_driveClick(sender);
}

void TVC1Frame_taglia_drive::StringGrid_taglia_correnteClick(TObject*) { ShowSelectedRow(); }

// Works out text, colour and alignment without drawing, and leaves the canvas to the draw handler.
// Positions outside the table return an empty default cell.
TVC1Frame_taglia_drive::Cell TVC1Frame_taglia_drive::GridCell(int col, int row, bool selected) const {
  Cell c;
  if (col < 0 || col >= kColumns || row < 0) return c;
  if (row == 0) {
    SetDriveSizeTitleCell(c, Tx(col < kDriveSizeListSharedTitles ? kDriveSizeListTitles[col] : kIdTitle));
    return c;
  }
  const vc1::DriveSizeTable& t = _VC1.SizeTable;
  if (!t.Sorted || row > t.Count) return c;
  const vc1::SortedDriveSizeRow& s = t.Sorted[row - 1];
  // White stands out on the highlight colour of a selected row; the cases below may replace this
  // colour.
  c.Colour = selected ? clWhite : clBlack;
  switch (col) {
    case 0:
      c.Text = std::to_wstring(row);
      // The row number stays blue in a selected row too, unlike the name in the next column.
      c.Colour = clBlue;
      c.Align = taCenter;
      break;
    case 1:
      c.Text = Vc1SizeRowName(s.Row);
      c.Bold = true;
      c.Colour = selected ? clWhite : clBlue;
      break;
    // Currents are held in hundredths of an ampere: 1250 becomes 12.50 A.
    case 2: c.Text = Fmt(L"#0.00", s.Row.SensorCurrent / 100.0) + L" A"; break;
    case 3: c.Text = Fmt(L"#0.00", s.Row.PeakCurrent / 100.0) + L" A"; break;
    case 4: c.Text = Fmt(L"#0.00", s.Row.NominalCurrent / 100.0) + L" A"; break;
    case 5: {
      // A row holds the temperature of classes 0 and 1 only.
      const unsigned cls = Vc1VoltageClassOf(ViewImage());
      // The temperature shown depends on the voltage class of the view in use, not on the row
      // alone. Other classes show the no-value text instead of reading past the two entries.
      c.Text = cls < 2 ? Fmt(L"#0.0", s.Row.MaxTemperature[cls] / 10.0) + L"°" : UnicodeString(kPageNoValue);
      break;
    }
    case 6: c.Text = std::to_wstring(s.Code); break;
  }
  return c;
}

void TVC1Frame_taglia_drive::StringGrid_taglia_correnteDrawCell(TObject*, int col, int row, const TRect& rect,
                                                                TGridDrawState state) {
  const bool selected = state.Contains(gdSelected);
  const Cell c = GridCell(col, row, selected);
  TCanvas* cv = StringGrid_taglia_corrente->Canvas;
  cv->Brush->Color = row == 0 ? clBtnFace : (selected ? clHighlight : clWhite);
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  // The font is set up before the measuring below, because text width and height depend on it.
  cv->Font->Name = L"Arial";
  cv->Font->Size = row == 0 ? 10 : 9;
  cv->Font->Style = c.Bold ? (TFontStyles() << fsBold) : TFontStyles();
  cv->Font->Color = c.Colour;
  TRect r = rect;
  // Keeps text 2 pixels off the right cell border.
  r.Right -= 2;
  const int w = cv->TextWidth(c.Text);
  // Measured on a fixed character, so an empty cell has a height too and the cells of a row line
  // up.
  const int h = cv->TextHeight(L"0");
  // Right alignment is the default: in a cell from 0 to 66 the edge moves to 64, and a text 40
  // wide starts at 24. Centred text uses the same narrowed width.
  int x = r.Right - w;
  if (c.Align == taCenter) x = r.Left + (r.Right - r.Left - w) / 2;
  cv->TextRect(r, x, r.Top + (r.Bottom - r.Top - h) / 2, c.Text);
}

void TVC1Frame_taglia_drive::Timer_ctrlTimer(TObject*) { WarnUnknownDriveSize(Timer_ctrl); }

VC1_PAGE_CALLBACKS(VC1Frm_taglia_drive, g_unit)

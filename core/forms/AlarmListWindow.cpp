/*
 * Turns a 32-bit alarm word into a list of coded entries and shows it in an owner-drawn grid. On
 * showing and on timer ticks the window reads the word through its AlarmListLine, and only a
 * changed word rebuilds the record and repaints the grid. The grid holds no text of its own: the
 * draw handler asks AlarmCell, which reads the same record. LastWord, Count and Entries therefore
 * have to change together, through BuildAlarmList or ClearAlarmList, with RepaintGrid after them.
 */
#include "core/forms/AlarmListWindow.h"

#include <cstring>
#include <string>
#include <utility>

#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "core/forms/WindowTexts.h"

namespace {

const LangText4 kTxtAlarm = {{L"Allarme", L"Alarm", L"Alarme", L"报警"}};
const LangText4 kTxtCode = {{L"Codice", L"Code", L"Code", L"代码"}};
const LangText4 kTxtType = {{L"Tipo", L"Type", L"Type", L"类型"}};

// TColor keeps blue in the high byte and red in the low one, so 0x0000FF is red and 0x00FFFF is
// red plus green.
constexpr TColor kNavy = static_cast<TColor>(0x800000);  // RGB 0, 0, 128
constexpr TColor kRed = static_cast<TColor>(0x0000FF);
constexpr TColor kYellow = static_cast<TColor>(0x00FFFF);

// Four columns (number, name, code, time), one fixed heading row, drawn by
// onDraw; fills its parent.
TStringGrid* NewAlarmListGrid(TComponent* owner, TWinControl* parent, TDrawCellEvent onDraw) {
  auto* grid = AlignControl<TStringGrid>(owner, parent, nullptr, alClient);
  grid->ColCount = 4;
  grid->FixedCols = 0;
  grid->FixedRows = 1;
  grid->RowCount = 2;
  grid->DefaultRowHeight = 23;
  grid->ColWidths[0] = 33;
  grid->ColWidths[1] = 222;
  grid->ColWidths[2] = 71;
  grid->ColWidths[3] = 95;
  // With default drawing off, cell backgrounds and text are left to the OnDrawCell handler.
  grid->DefaultDrawing = false;
  grid->OnDrawCell = std::move(onDraw);
  return grid;
}

// A 44-pixel strip at the bottom of the window holding the close button
// (the cancel button); strip receives the strip.
TBitBtn* NewAlarmCloseRow(TForm* owner, TNotifyEvent onClose, TPanel*& strip) {
  strip = NewAlignedPanel(owner, owner, alBottom, 44);
  auto* close = PlacedControl<TBitBtn>(owner, strip, 172, 7, 113, 30);
  close->Cancel = true;
  close->OnClick = std::move(onClose);
  return close;
}

}  // namespace

// Packs each set bit, lowest first, into one byte: the bit number, plus 0x80 when faultMask has
// that bit. Word 0x05 with mask 0x04 gives entries 0x00 and 0x82, Count 2. Only the word is
// compared with the last one, so the mask has to follow from the word. The limit of 32 keeps the
// shifts defined.
bool BuildAlarmList(AlarmListRecord& list, uint32_t word, unsigned bits, uint32_t faultMask) {
  if (word == list.LastWord) return false;
  list.LastWord = word;
  std::memset(list.Entries, 0, sizeof list.Entries);
  list.Count = 0;
  for (unsigned b = 0; b < bits && b < 32; ++b)
    if ((word >> b) & 1u) list.Entries[list.Count++] = static_cast<uint8_t>(b | (((faultMask >> b) & 1u) ? 0x80 : 0));
  return true;
}

void ClearAlarmList(AlarmListRecord& list) {
  std::memset(list.Entries, 0, sizeof list.Entries);
  list.Count = 0;
  // Stands for "nothing built yet": a following word of 0 differs from it and so counts as a
  // change.
  list.LastWord = 0xFFFFFFFF;
}

// A word whose set bits are all above the listed ones lists nothing; the
// grid still keeps its one empty data row under the header.
int AlarmGridRows(const AlarmListRecord& list) { return list.Count + 1 < 2 ? 2 : list.Count + 1; }

// The stored bit number counts from 0 and the shown code from 1: entry 0x82 becomes "FA - [03]",
// entry 0x02 "F  - [03]".
UnicodeString AlarmCodeText(uint8_t entry) {
  const unsigned n = (entry & 0x3F) + 1u;
  const wchar_t num[3] = {static_cast<wchar_t>(L'0' + n / 10 % 10), static_cast<wchar_t>(L'0' + n % 10), 0};
  return UnicodeString((entry & 0x80) ? L"FA -" : L"F  -") + L" [" + num + L"]";
}

// Row 0 gives the headings, and a row past the list gives a default cell. Column 0 shows the
// position in the list, not the bit number; the name lookup takes the bit number counted from 0,
// unlike the code column.
AlarmGridCell AlarmCell(const AlarmListLine& line, const AlarmListRecord& list, int col, int row) {
  AlarmGridCell c;
  if (row == 0) {
    c.Align = TEXT_ALIGN_CENTER;
    const wchar_t* titles[4] = {L"N°", Tx(kTxtAlarm), Tx(kTxtCode), Tx(kTxtType)};
    if (col >= 0 && col < 4) c.Text = titles[col];
    return c;
  }
  if (row < 1 || row > list.Count || row > 32) return c;
  const uint8_t e = list.Entries[row - 1];
  const bool fault = (e & 0x80) != 0;
  c.Bold = true;
  switch (col) {
    case 0:
      c.Text = std::to_wstring(row);
      c.Align = TEXT_ALIGN_CENTER;
      break;
    case 1:
      c.Text = line.Name(e & 0x3F);
      c.Colour = kNavy;
      c.Align = TEXT_ALIGN_LEFT;
      break;
    case 2:
      c.Text = AlarmCodeText(e);
      c.Colour = kRed;
      c.Align = TEXT_ALIGN_CENTER;
      break;
    case 3:
      c.Text = fault ? Tx(kTxtAlarm) : Tx(line.Warning);
      c.Colour = kNavy;
      c.Align = TEXT_ALIGN_LEFT;
      c.Lamp = true;
      c.LampColour = fault ? kRed : kYellow;
      break;
    default: c.Bold = false; break;
  }
  return c;
}

// ---------------------------------------------------------------- the window

TAlarmListForm::TAlarmListForm(TComponent* AOwner, const AlarmListLine& line) : TForm(AOwner), line_(line) {
  SetUpWindowFrame(this, line.FormName, bsToolWindow, poScreenCenter, 457, line.ClientHeight);

  GroupBox_Allarme = AlignControl<TGroupBox>(this, this, nullptr, alClient);
  GroupBox_Allarme->Font->Name = L"Arial";
  GroupBox_Allarme->Font->Size = 10;
  GroupBox_Allarme->Font->Style = TFontStyles{fsBold};
  GroupBox_Allarme->Font->Color = kNavy;

  TWinControl* stateParent = GroupBox_Allarme;
  if (line.StateFramed) {
    Panel_cornice_alarm0 = NewAlignedPanel(this, GroupBox_Allarme, alTop, 34, bvLowered);
    stateParent = Panel_cornice_alarm0;
  }
  Panel_alarm = new TPanel(this);
  Panel_alarm->Parent = stateParent;
  if (line.StateFramed) {
    Panel_alarm->Align = alClient;
  } else {
    Panel_alarm->Align = alTop;
    Panel_alarm->Height = 34;
  }
  Panel_alarm->ParentColor = false;
  Panel_alarm->Color = clInfoBk;
  if (line.StateLowered) Panel_alarm->BevelOuter = bvLowered;
  if (line.StateFontName) Panel_alarm->Font->Name = line.StateFontName;
  Panel_alarm->Font->Size = line.StateFontSize;
  Panel_alarm->Font->Style = TFontStyles{fsBold};
  if (line.StateRed) Panel_alarm->Font->Color = kRed;

  StringGrid_alarm = NewAlarmListGrid(this, GroupBox_Allarme, Bind(this, &TAlarmListForm::StringGrid_alarmDrawCell));

  BitBtn_chiudi = NewAlarmCloseRow(this, Bind(this, &TAlarmListForm::BitBtn_chiudiClick), Panel_buttons);
  if (line.CloseCancels) BitBtn_chiudi->ModalResult = mrCancel;

  if (line.StatusHeight > 0) {
    StatusStrip = NewAlignedPanel(this, this, alBottom, line.StatusHeight);
  }

  // Ticks that come while the window is hidden leave the list alone, since RefreshAlarmList checks
  // Visible first; Ticked still runs.
  Timer_monitor_seriale = new TTimer(this, line.TimerMs, true, Bind(this, &TAlarmListForm::Timer_monitor_serialeTimer));
  OnShow = Bind(this, &TAlarmListForm::FormShow);
  if (line.TextsAtCreation) SetLanguageTexts();
}

// Stops the ticks first, so the handler cannot run on a form being taken apart.
TAlarmListForm::~TAlarmListForm() { Timer_monitor_seriale->Enabled = false; }

void TAlarmListForm::SetLanguageTexts() {
  // The headings and the type column are translated while drawing, so a repaint is enough to
  // change their language.
  StringGrid_alarm->Invalidate();
  Caption = Tx(line_.SystemState);
  GroupBox_Allarme->Caption = Tx(line_.SystemState);
  BitBtn_chiudi->Caption = Tx(windowtext::kClose);
}

// Asks for the alarm word only when the window is visible and the line reports itself compatible.
// The early comparison also spares the FaultMask call on an unchanged word.
void TAlarmListForm::RefreshAlarmList() {
  if (!Visible() || !line_.Compatible()) return;
  AlarmListRecord& list = *line_.List;
  const uint32_t word = line_.AlarmWord();
  if (word == list.LastWord) return;
  BuildAlarmList(list, word, line_.Bits, line_.FaultMask(word));
  ++Rebuilds;
  RepaintGrid();
}

void TAlarmListForm::RepaintGrid() {
  const int rows = AlarmGridRows(*line_.List);
  if (StringGrid_alarm->RowCount() != rows) StringGrid_alarm->RowCount = rows;
  // Needed even when the row count stays the same: one alarm replaced by another still gives two
  // rows.
  StringGrid_alarm->Invalidate();
}

void TAlarmListForm::ShowState(const UnicodeString& text, TColor colour) {
  Panel_alarm->Font->Color = colour;
  Panel_alarm->Caption = text;
}

void TAlarmListForm::ClearList() {
  // This also forgets the last word, so the next refresh can list the same alarms again.
  ClearAlarmList(*line_.List);
  RepaintGrid();
}

void TAlarmListForm::FormShow(TObject*) {
  SetLanguageTexts();
  RefreshAlarmList();
  Shown();
}

void TAlarmListForm::Timer_monitor_serialeTimer(TObject*) {
  // The list is refreshed before Ticked runs, so Ticked sees the current record.
  RefreshAlarmList();
  Ticked();
}

void TAlarmListForm::BitBtn_chiudiClick(TObject*) { Close(); }

void TAlarmListForm::StringGrid_alarmDrawCell(TObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  TCanvas* cv = StringGrid_alarm->Canvas();
  if (!cv) return;
  const AlarmListRecord& list = *line_.List;
  if (ARow > 0) {
    cv->Brush->Color = clWhite;
    cv->Brush->Style = bsSolid;
    cv->FillRect(Rect);
    // An empty list still has one data row, which stays blank white.
    if (list.Count == 0) return;
  }
  const AlarmGridCell c = AlarmCell(line_, list, ACol, ARow);
  cv->Font->Style = c.Bold ? TFontStyles{fsBold} : TFontStyles{};
  cv->Font->Color = c.Colour;
  // A clear brush lets the text go over the background without painting a box behind it.
  cv->Brush->Style = bsClear;
  TRect text = Rect;
  if (ARow > 0) text.Right -= 2;
  DrawTextInRect(cv, text, c.Align, c.Text);
  // Drawn after the text, so the lamp covers any text reaching the right edge. The brush must be
  // made solid again or the lamp would be an empty frame. With Rect.Right at 421 it spans 409 to
  // 420.
  if (c.Lamp) {
    cv->Pen->Color = clBlack;
    cv->Brush->Style = bsSolid;
    cv->Brush->Color = c.LampColour;
    cv->Rectangle(Rect.Right - 12, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
  }
}

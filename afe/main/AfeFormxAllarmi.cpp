#include "afe/main/AfeFormxAllarmi.h"

#include <cstring>
#include <string>

#include "afe/main/Afestbarcmx.h"
#include "core/Messaggi.h"
#include "core/forms/AlarmWindowParts.h"
#include "core/forms/Utxgraph.h"
#include "links/LinkMessage.h"

AfeAlarmListRecord AfeAlarmList;
TAfeForm_allarmi* AfeForm_allarmi = nullptr;

namespace {

const LangText4 kTxtSystemState = {{L"STATO SISTEMA", L"SYSTEM STATE", L"ÉTAT SYSTÈME", L"系统状态"}};
const LangText4 kTxtClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
const LangText4 kTxtAlarm = {{L"Allarme", L"Alarm", L"Alarme", L"报警"}};
const LangText4 kTxtCode = {{L"Codice", L"Code", L"Code", L"代码"}};
const LangText4 kTxtType = {{L"Tipo", L"Type", L"Type", L"类型"}};
const LangText4 kTxtWarning = {{L"Warning", L"Warning", L"Warning", L"Warning"}};

constexpr TColor kNavy = static_cast<TColor>(0x800000);
constexpr TColor kRed = static_cast<TColor>(0x0000FF);
constexpr TColor kYellow = static_cast<TColor>(0x00FFFF);

void RepaintGrid() {
  if (!AfeForm_allarmi) return;
  TStringGrid* g = AfeForm_allarmi->StringGrid_alarm;
  const int rows = AfeAlarmGridRows(AfeAlarmList);
  if (g->RowCount() != rows) g->RowCount = rows;
  g->Invalidate();
}

}  // namespace

bool AfeBuildAlarmList(AfeAlarmListRecord& list, uint32_t word) {
  if (word == list.LastWord) return false;
  list.LastWord = word;
  std::memset(list.Entries, 0, sizeof list.Entries);
  list.Count = 0;
  for (unsigned b = 0; b < kAfeAlarmBits; ++b)
    if ((word >> b) & 1u)
      list.Entries[list.Count++] = static_cast<uint8_t>(b | (((kAfeFaultMask >> b) & 1u) ? 0x80 : 0));
  return true;
}

void AfeClearAlarmList(AfeAlarmListRecord& list) {
  std::memset(list.Entries, 0, sizeof list.Entries);
  list.Count = 0;
  list.LastWord = 0xFFFFFFFF;
}

// A word with only bits 22..31 lists nothing; the grid still keeps its one
// empty data row under the header.
int AfeAlarmGridRows(const AfeAlarmListRecord& list) { return list.Count + 1 < 2 ? 2 : list.Count + 1; }

UnicodeString AfeAlarmCodeText(uint8_t entry) {
  const unsigned n = (entry & 0x3F) + 1u;
  const wchar_t num[3] = {static_cast<wchar_t>(L'0' + n / 10 % 10), static_cast<wchar_t>(L'0' + n % 10), 0};
  return UnicodeString((entry & 0x80) ? L"FA -" : L"F  -") + L" [" + num + L"]";
}

AfeAlarmGridCell AfeAlarmCell(const AfeAlarmListRecord& list, int col, int row) {
  AfeAlarmGridCell c;
  if (row == 0) {
    c.Align = TEXT_ALIGN_CENTER;
    switch (col) {
      case 0: c.Text = L"N°"; break;
      case 1: c.Text = Tx(kTxtAlarm); break;
      case 2: c.Text = Tx(kTxtCode); break;
      case 3: c.Text = Tx(kTxtType); break;
      default: break;
    }
    return c;
  }
  if (row < 1 || row > list.Count) return c;
  const uint8_t e = list.Entries[row - 1];
  const bool fault = (e & 0x80) != 0;
  c.Bold = true;
  switch (col) {
    case 0:
      c.Text = std::to_wstring(row);
      c.Align = TEXT_ALIGN_CENTER;
      break;
    case 1:
      c.Text = AfeAlarmName(e & 0x3F);
      c.Colour = kNavy;
      c.Align = TEXT_ALIGN_LEFT;
      break;
    case 2:
      c.Text = AfeAlarmCodeText(e);
      c.Colour = kRed;
      c.Align = TEXT_ALIGN_CENTER;
      break;
    case 3:
      c.Text = fault ? Tx(kTxtAlarm) : Tx(kTxtWarning);
      c.Colour = kNavy;
      c.Align = TEXT_ALIGN_LEFT;
      c.Lamp = true;
      c.LampColour = fault ? kRed : kYellow;
      break;
    default: c.Bold = false; break;
  }
  return c;
}

void AfeAlarmSetTexts() {
  TAfeForm_allarmi* f = AfeForm_allarmi;
  if (!f) return;
  f->StringGrid_alarm->Invalidate();
  f->Caption = Tx(kTxtSystemState);
  f->GroupBox_Allarme->Caption = Tx(kTxtSystemState);
  f->BitBtn_chiudi->Caption = Tx(kTxtClose);
}

void AfeAlarmListRefresh() {
  TAfeForm_allarmi* f = AfeForm_allarmi;
  if (!f || !f->Visible() || !LinkFlagTest(0, LF0_FW_COMPATIBLE)) return;
  if (AfeBuildAlarmList(AfeAlarmList, AfeAlarmWord())) RepaintGrid();
}

// ---------------------------------------------------------------- the window

TAfeForm_allarmi::TAfeForm_allarmi(TComponent* AOwner) : TForm(AOwner) {
  Name = L"AfeForm_allarmi";
  BorderStyle = bsToolWindow;
  Position = poScreenCenter;
  ClientWidth = 457;
  ClientHeight = 340;

  GroupBox_Allarme = new TGroupBox(this);
  GroupBox_Allarme->Parent = this;
  GroupBox_Allarme->Align = alClient;
  GroupBox_Allarme->Font->Name = L"Arial";
  GroupBox_Allarme->Font->Size = 10;
  GroupBox_Allarme->Font->Style = TFontStyles{fsBold};
  GroupBox_Allarme->Font->Color = kNavy;

  Panel_cornice_alarm0 = new TPanel(this);
  Panel_cornice_alarm0->Parent = GroupBox_Allarme;
  Panel_cornice_alarm0->Align = alTop;
  Panel_cornice_alarm0->Height = 34;
  Panel_cornice_alarm0->BevelOuter = bvLowered;
  Panel_alarm = new TPanel(this);
  Panel_alarm->Parent = Panel_cornice_alarm0;
  Panel_alarm->Align = alClient;
  Panel_alarm->ParentColor = false;
  Panel_alarm->Color = clInfoBk;
  Panel_alarm->Font->Name = L"Arial";
  Panel_alarm->Font->Size = 16;
  Panel_alarm->Font->Style = TFontStyles{fsBold};
  Panel_alarm->Font->Color = kRed;

  StringGrid_alarm = NewAlarmListGrid(this, GroupBox_Allarme, Bind(this, &TAfeForm_allarmi::StringGrid_alarmDrawCell));

  BitBtn_chiudi = NewAlarmCloseRow(this, Bind(this, &TAfeForm_allarmi::BitBtn_chiudiClick), Panel36);

  Timer_monitor_seriale = new TTimer(this, 100, true, Bind(this, &TAfeForm_allarmi::Timer_monitor_serialeTimer));
  OnShow = Bind(this, &TAfeForm_allarmi::FormShow);
}

TAfeForm_allarmi::~TAfeForm_allarmi() {
  Timer_monitor_seriale->Enabled = false;
  if (AfeForm_allarmi == this) AfeForm_allarmi = nullptr;
}

void TAfeForm_allarmi::FormShow(TObject*) {
  AfeAlarmSetTexts();
  AfeAlarmListRefresh();
}

void TAfeForm_allarmi::Timer_monitor_serialeTimer(TObject*) { AfeAlarmListRefresh(); }

void TAfeForm_allarmi::BitBtn_chiudiClick(TObject*) { Close(); }

void TAfeForm_allarmi::StringGrid_alarmDrawCell(TObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  TCanvas* cv = StringGrid_alarm->Canvas();
  if (!cv) return;
  const AfeAlarmGridCell c = AfeAlarmCell(AfeAlarmList, ACol, ARow);
  if (ARow > 0) {
    cv->Brush->Color = clWhite;
    cv->Brush->Style = bsSolid;
    cv->FillRect(Rect);
    if (AfeAlarmList.Count == 0) return;
  }
  cv->Font->Style = c.Bold ? TFontStyles{fsBold} : TFontStyles{};
  cv->Font->Color = c.Colour;
  cv->Brush->Style = bsClear;
  TRect text = Rect;
  if (ARow > 0) text.Right -= 2;
  DrawTextInRect(cv, text, c.Align, c.Text);
  if (c.Lamp) {
    cv->Pen->Color = clBlack;
    cv->Brush->Style = bsSolid;
    cv->Brush->Color = c.LampColour;
    cv->Rectangle(Rect.Right - 12, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
  }
}

#include "vc1/main/Vc1AlarmList.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/AlarmWindowParts.h"
#include "core/forms/Utxgraph.h"
#include "vc1/main/Vc1Alarm.h"
#include "vc1/main/logic/Vc1RemoteRules.h"

Vc1AlarmListRecord Vc1AlarmList;
TVC1Form_allarmi* VC1Form_allarmi = nullptr;

namespace {

const LangText4 kTxtSystemState = {{L"STATO SISTEMA", L"SYSTEM STATE", L"ÉTAT SYSTÈME", L"系统状态"}};
const LangText4 kTxtClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
const LangText4 kTxtAlarm = {{L"Allarme", L"Alarm", L"Alarme", L"报警"}};
const LangText4 kTxtCode = {{L"Codice", L"Code", L"Code", L"代码"}};
const LangText4 kTxtType = {{L"Tipo", L"Type", L"Type", L"类型"}};
const LangText4 kTxtWarning = {{L"Warning", L"Warning", L"Warning", L"警告"}};

constexpr TColor kNavy = static_cast<TColor>(0x800000);

uint32_t AlarmWord() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status.AlarmWord;
}

void RepaintGrid(TVC1Form_allarmi* f) {
  if (!f) return;
  const int rows = Vc1AlarmList.Count + 1 < 2 ? 2 : Vc1AlarmList.Count + 1;
  if (f->StringGrid_alarm->RowCount() != rows) f->StringGrid_alarm->RowCount = rows;
  f->StringGrid_alarm->Invalidate();
}

}  // namespace

bool Vc1BuildAlarmList(Vc1AlarmListRecord& list, uint32_t word) {
  if (word == list.Remembered) return false;
  list.Remembered = word;
  std::memset(list.Entries, 0, sizeof list.Entries);
  list.Count = static_cast<uint8_t>(Vc1ActiveAlarmsOf(word, list.Entries));
  return true;
}

UnicodeString Vc1AlarmCodeText(uint8_t entry) {
  const unsigned n = (entry & 0x3F) + 1u;
  const wchar_t num[3] = {static_cast<wchar_t>(L'0' + n / 10 % 10), static_cast<wchar_t>(L'0' + n % 10), 0};
  return UnicodeString((entry & kVc1AlarmFaultFlag) ? L"FA -" : L"F  -") + L" [" + num + L"]";
}

Vc1AlarmGridCell Vc1AlarmCell(const Vc1AlarmListRecord& list, int col, int row) {
  Vc1AlarmGridCell c;
  if (row == 0) {
    c.Align = TEXT_ALIGN_CENTER;
    const wchar_t* titles[4] = {L"N°", Tx(kTxtAlarm), Tx(kTxtCode), Tx(kTxtType)};
    if (col >= 0 && col < 4) c.Text = titles[col];
    return c;
  }
  if (row < 1 || row > list.Count) return c;
  const uint8_t e = list.Entries[row - 1];
  const bool fault = (e & kVc1AlarmFaultFlag) != 0;
  c.Bold = true;
  switch (col) {
    case 0:
      c.Text = std::to_wstring(row);
      c.Align = TEXT_ALIGN_CENTER;
      break;
    case 1:
      c.Text = Vc1AlarmName(e & 0x3F, UiLang());
      c.Colour = kNavy;
      c.Align = TEXT_ALIGN_LEFT;
      break;
    case 2:
      c.Text = Vc1AlarmCodeText(e);
      c.Colour = clRed;
      c.Align = TEXT_ALIGN_CENTER;
      break;
    case 3:
      c.Text = fault ? Tx(kTxtAlarm) : Tx(kTxtWarning);
      c.Colour = kNavy;
      c.Align = TEXT_ALIGN_LEFT;
      c.Lamp = true;
      c.LampColour = fault ? clRed : clYellow;
      break;
    default: c.Bold = false; break;
  }
  return c;
}

// ================================================================== window
TVC1Form_allarmi::TVC1Form_allarmi(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC1Form_allarmi";
  BorderStyle = bsToolWindow;
  Position = poScreenCenter;
  ClientWidth = 457;
  ClientHeight = 401;

  GroupBox_Allarme = new TGroupBox(this);
  GroupBox_Allarme->Parent = this;
  GroupBox_Allarme->Align = alClient;
  GroupBox_Allarme->Font->Name = L"Arial";
  GroupBox_Allarme->Font->Size = 10;
  GroupBox_Allarme->Font->Style = TFontStyles{fsBold};
  GroupBox_Allarme->Font->Color = kNavy;

  Panel_alarm = new TPanel(this);
  Panel_alarm->Parent = GroupBox_Allarme;
  Panel_alarm->Align = alTop;
  Panel_alarm->Height = 34;
  Panel_alarm->ParentColor = false;
  Panel_alarm->Color = clInfoBk;
  Panel_alarm->BevelOuter = bvLowered;
  Panel_alarm->Font->Size = 12;
  Panel_alarm->Font->Style = TFontStyles{fsBold};

  StringGrid_alarm = NewAlarmListGrid(this, GroupBox_Allarme, Bind(this, &TVC1Form_allarmi::StringGrid_alarmDrawCell));

  BitBtn_chiudi = NewAlarmCloseRow(this, Bind(this, &TVC1Form_allarmi::BitBtn_chiudiClick), Panel36);
  BitBtn_chiudi->ModalResult = mrCancel;

  StatusBar1 = new TPanel(this);
  StatusBar1->Parent = this;
  StatusBar1->Align = alBottom;
  StatusBar1->Height = 19;
  StatusBar1->Caption = L"";

  Timer_monitor_seriale = new TTimer(this, 300, true, Bind(this, &TVC1Form_allarmi::Timer_monitor_serialeTimer));
  OnShow = Bind(this, &TVC1Form_allarmi::FormShow);
  SetLanguageTexts();
}

TVC1Form_allarmi::~TVC1Form_allarmi() {
  Timer_monitor_seriale->Enabled = false;
  if (VC1Form_allarmi == this) VC1Form_allarmi = nullptr;
}

void TVC1Form_allarmi::SetLanguageTexts() {
  StringGrid_alarm->Invalidate();
  Caption = Tx(kTxtSystemState);
  GroupBox_Allarme->Caption = Tx(kTxtSystemState);
  BitBtn_chiudi->Caption = Tx(kTxtClose);
}

void TVC1Form_allarmi::RefreshAlarmList() {
  if (!Visible() || !(_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE)) return;
  if (!Vc1BuildAlarmList(Vc1AlarmList, AlarmWord())) return;
  ++Rebuilds;
  RepaintGrid(this);
}

void TVC1Form_allarmi::FormShow(TObject*) {
  SetLanguageTexts();
  RefreshAlarmList();
}

void TVC1Form_allarmi::Timer_monitor_serialeTimer(TObject*) { RefreshAlarmList(); }

void TVC1Form_allarmi::BitBtn_chiudiClick(TObject*) { Close(); }

void TVC1Form_allarmi::StringGrid_alarmDrawCell(TObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  TCanvas* cv = StringGrid_alarm->Canvas();
  if (!cv) return;
  if (ARow > 0) {
    cv->Brush->Color = clWhite;
    cv->Brush->Style = bsSolid;
    cv->FillRect(Rect);
    if (Vc1AlarmList.Count == 0) return;
  }
  const Vc1AlarmGridCell c = Vc1AlarmCell(Vc1AlarmList, ACol, ARow);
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

// ================================================================== frame duties
void Vc1CreateAlarmList() {
  if (!VC1Form_allarmi) VC1Form_allarmi = new TVC1Form_allarmi(Application);
}

void Vc1FreeAlarmList() {
  TVC1Form_allarmi* f = VC1Form_allarmi;
  VC1Form_allarmi = nullptr;
  delete f;
}

void Vc1ShowAlarmList() {
  if (VC1Form_allarmi) VC1Form_allarmi->Show();
}

void Vc1HideAlarmList() {
  if (VC1Form_allarmi && VC1Form_allarmi->Visible()) VC1Form_allarmi->Close();
}

void Vc1AlarmListPanel(const UnicodeString& text, TColor colour) {
  if (!VC1Form_allarmi) return;
  VC1Form_allarmi->Panel_alarm->Font->Color = colour;
  VC1Form_allarmi->Panel_alarm->Caption = text;
}

void Vc1ClearAlarmList() {
  std::memset(Vc1AlarmList.Entries, 0, sizeof Vc1AlarmList.Entries);
  Vc1AlarmList.Count = 0;
  Vc1AlarmList.Remembered = 0xFFFFFFFF;
  RepaintGrid(VC1Form_allarmi);
}

// The VC2 system-state window: list of the drive's active error bits.
#include "vc2/files/Vc2AlarmList.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/AlarmWindowParts.h"
#include "core/forms/Stbar.h"
#include "core/forms/Utxgraph.h"
#include "links/LinkMessage.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2stbarcmx.h"

Vc2AlarmListRecord Vc2AlarmList;
TVC2Form_allarmi* VC2Form_allarmi = nullptr;

namespace {

const LangText4 kTxtSystemState = {{L"STATO SISTEMA", L"SYSTEM STATE", L"ÉTAT SYSTÈME", L"系统 状态"}};
const LangText4 kTxtClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
const LangText4 kTxtAlarm = {{L"Allarme", L"Alarm", L"Alarme", L"报警"}};
const LangText4 kTxtCode = {{L"Codice", L"Code", L"Code", L"代码"}};
const LangText4 kTxtType = {{L"Tipo", L"Type", L"Type", L"类型"}};
const LangText4 kTxtWarning = {{L"Warning", L"Warning", L"Warning", L"Warning"}};

constexpr TColor kNavy = static_cast<TColor>(0x800000);  // RGB 0, 0, 128
constexpr TColor kRed = static_cast<TColor>(0x0000FF);
constexpr TColor kYellow = static_cast<TColor>(0x00FFFF);

StbarCell g_cellCom{0, 0, 0, 115, &PaintComCell};
StbarCell g_cellAlarm{0, 0, 0, 115, &PaintAlarmCell};
StbarCell* g_cells[] = {&g_cellCom, &g_cellAlarm, nullptr};

uint32_t DriveAlarmWord() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status.AlarmWord;
}

void SetGridRows(int rows) {
  if (VC2Form_allarmi && VC2Form_allarmi->StringGrid_alarm->RowCount() != rows)
    VC2Form_allarmi->StringGrid_alarm->RowCount = rows;
}

void RepaintGrid() {
  if (!VC2Form_allarmi) return;
  SetGridRows(Vc2AlarmList.Count + 1 < 2 ? 2 : Vc2AlarmList.Count + 1);
  VC2Form_allarmi->StringGrid_alarm->Invalidate();
}

}  // namespace

bool Vc2BuildAlarmList(Vc2AlarmListRecord& list, uint32_t word, uint32_t alarmMask) {
  if (word == list.LastWord) return false;
  list.LastWord = word;
  std::memset(list.Entries, 0, sizeof list.Entries);
  list.Count = 0;
  for (unsigned b = 0; b < 32; ++b) {
    if (!((word >> b) & 1u)) continue;
    list.Entries[list.Count++] = static_cast<uint8_t>(b | (((alarmMask >> b) & 1u) ? 0x80 : 0));
  }
  return true;
}

void Vc2ClearAlarmList(Vc2AlarmListRecord& list) {
  std::memset(list.Entries, 0, sizeof list.Entries);
  list.Count = 0;
  list.LastWord = 0xFFFFFFFF;
}

UnicodeString Vc2AlarmCodeText(uint8_t entry) {
  const unsigned n = (entry & 0x3F) + 1u;
  wchar_t num[4] = {static_cast<wchar_t>(L'0' + n / 10 % 10), static_cast<wchar_t>(L'0' + n % 10), 0, 0};
  return UnicodeString((entry & 0x80) ? L"FA -" : L"F  -") + L" [" + num + L"]";
}

Vc2AlarmGridCell Vc2AlarmCell(const Vc2AlarmListRecord& list, int col, int row) {
  Vc2AlarmGridCell c;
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
  if (list.Count == 0 || row < 1 || row > list.Count || row > 32) return c;
  const uint8_t e = list.Entries[row - 1];
  const bool alarm = (e & 0x80) != 0;
  c.Bold = true;
  switch (col) {
    case 0:
      c.Text = std::to_wstring(row);
      c.Align = TEXT_ALIGN_CENTER;
      break;
    case 1:
      c.Text = DriveAlarmName(e & 0x3F);
      c.Colour = kNavy;
      c.Align = TEXT_ALIGN_LEFT;
      break;
    case 2:
      c.Text = Vc2AlarmCodeText(e);
      c.Colour = kRed;
      c.Align = TEXT_ALIGN_CENTER;
      break;
    case 3:
      c.Text = alarm ? Tx(kTxtAlarm) : Tx(kTxtWarning);
      c.Colour = kNavy;
      c.Align = TEXT_ALIGN_LEFT;
      c.Lamp = true;
      c.LampColour = alarm ? kRed : kYellow;
      break;
    default:
      c.Bold = false;
      break;
  }
  return c;
}

void Vc2AlarmListTexts() {
  TVC2Form_allarmi* f = VC2Form_allarmi;
  if (!f) return;
  f->StringGrid_alarm->Invalidate();
  f->Caption = Tx(kTxtSystemState);
  f->GroupBox_Allarme->Caption = Tx(kTxtSystemState);
  f->BitBtn_chiudi->Caption = Tx(kTxtClose);
}

void Vc2UpdateAlarmList() {
  TVC2Form_allarmi* f = VC2Form_allarmi;
  if (!f || !f->Visible() || !LinkFlagTest(0, LF0_FW_COMPATIBLE)) return;
  const uint32_t word = DriveAlarmWord();
  if (word == Vc2AlarmList.LastWord) return;
  Vc2BuildAlarmList(Vc2AlarmList, word, word ? Vc2DriveAlarmMask() : 0);
  ++f->Rebuilds;
  RepaintGrid();
}

// ---------------------------------------------------------------- the window

TVC2Form_allarmi::TVC2Form_allarmi(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC2Form_allarmi";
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
  Panel_alarm->Font->Name = L"Arial";
  Panel_alarm->Font->Size = 12;
  Panel_alarm->Font->Style = TFontStyles{fsBold};
  Panel_alarm->Font->Color = kRed;

  StringGrid_alarm = NewAlarmListGrid(this, GroupBox_Allarme, Bind(this, &TVC2Form_allarmi::StringGrid_alarmDrawCell));

  BitBtn_chiudi = NewAlarmCloseRow(this, Bind(this, &TVC2Form_allarmi::BitBtn_chiudiClick), Panel_buttons);

  PanelAlarmStb = new TPanel(this);
  PanelAlarmStb->Parent = this;
  PanelAlarmStb->Align = alBottom;
  PanelAlarmStb->Height = 23;

  Timer_monitor_seriale = new TTimer(this, 100, true, Bind(this, &TVC2Form_allarmi::Timer_monitor_serialeTimer));

  stbar_ = new Stbarx(PanelAlarmStb, g_cells, false);
  OnShow = Bind(this, &TVC2Form_allarmi::FormShow);
}

TVC2Form_allarmi::~TVC2Form_allarmi() {
  Timer_monitor_seriale->Enabled = false;
  if (stbar_) DeleteStbarx(stbar_);
  if (VC2Form_allarmi == this) VC2Form_allarmi = nullptr;
}

void TVC2Form_allarmi::FormShow(TObject*) {
  Vc2AlarmListTexts();
  Vc2UpdateAlarmList();
  if (stbar_) stbar_->Redraw();
}

void TVC2Form_allarmi::Timer_monitor_serialeTimer(TObject*) {
  if (!Visible()) return;
  Vc2UpdateAlarmList();
  // The link and alarm cells follow the drive about twice a second.
  if (++ticks_ >= 5) {
    ticks_ = 0;
    if (stbar_) stbar_->Redraw();
  }
}

void TVC2Form_allarmi::BitBtn_chiudiClick(TObject*) { Close(); }

void TVC2Form_allarmi::StringGrid_alarmDrawCell(TObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  TCanvas* cv = StringGrid_alarm->Canvas();
  if (!cv) return;
  const Vc2AlarmGridCell c = Vc2AlarmCell(Vc2AlarmList, ACol, ARow);
  if (ARow > 0) {
    cv->Brush->Color = clWhite;
    cv->Brush->Style = bsSolid;
    cv->FillRect(Rect);
    if (Vc2AlarmList.Count == 0) return;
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

// ---------------------------------------------------------------- frame services

void Vc2InstallAlarmWindow() {
  g_Vc2FrameServices.CreateAlarmWindow = [] {
    if (!VC2Form_allarmi) VC2Form_allarmi = new TVC2Form_allarmi(Application);
  };
  g_Vc2FrameServices.FreeAlarmWindow = [] {
    TVC2Form_allarmi* f = VC2Form_allarmi;
    VC2Form_allarmi = nullptr;
    delete f;
  };
  g_Vc2FrameServices.ShowAlarmWindow = [] {
    if (VC2Form_allarmi) VC2Form_allarmi->Show();
  };
  g_Vc2FrameServices.AlarmPanel = [](const UnicodeString& text, TColor colour) {
    if (!VC2Form_allarmi) return;
    VC2Form_allarmi->Panel_alarm->Font->Color = colour;
    VC2Form_allarmi->Panel_alarm->Caption = text;
  };
  g_Vc2FrameServices.ClearActiveAlarms = [] {
    Vc2ClearAlarmList(Vc2AlarmList);
    RepaintGrid();
  };
  g_Vc2FrameServices.AlarmWindowTexts = &Vc2AlarmListTexts;
}

#include "vc1/pages/VC1Frm_mem_alarm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/DriveAlarmNames.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/sercom.h"
#include "platform/sys/Tick.h"
#include "vc1/pages/Vc1PageParts.h"

namespace {

using namespace Vc1Fields;

const LangText4 kCancel = {{L"Canc. Allarmi", L"Canc. Allarmi", L"Effacer Alarmes", L"警告删除"}};
const LangText4 kList = {{L"Lista Allarmi", L"Alarms List", L"Liste Alarmes", L"警报列表"}};
const LangText4 kStore = {{L"Salva alarmi", L"Alarms save", L"Alarms enregistrer", L"警报存储"}};
const LangText4 kHead[4] = {{{L"N°", L"N°", L"N°", L"序号"}},
                            {{L"Allarme", L"Alarm", L"Alarme", L"报警"}},
                            {{L"Codice", L"Code", L"Code", L"代码"}},
                            {{L"Tipo", L"Type", L"Type", L"类型"}}};
const LangText4 kAlarm = {{L"Allarme", L"Alarm", L"Alarme", L"报警"}};
const LangText4 kWarning = {{L"Warning", L"Warning", L"Warning", L"警告"}};
// The VC1 drive's codes past those it shares with the VC2 drive.
const LangText4 kOwnNames[kVc1AlarmLogNamedCodes - kDriveAlarmSharedNames] = {
    {{L"AL-DC Bus Mezzi", L"AL-DC Bus half", L"AL-DC Bus moitié", L"AL-直流母线半压"}},
    {{L"Sovrapressione", L"Overpressure", L"Surpression", L"过压力"}},
    {{L"Sottopressione", L"Underpressure", L"Sous-pression", L"欠压力"}},
    {{L"Errore Sensore Est", L"Ext Sensor Fault", L"Défaut capteur ext", L"外部传感器故障"}},
};

constexpr uint8_t kCodeMask = 0x3F;
constexpr uint8_t kAlarmBit = 0x80;
constexpr uint32_t kLogSize = 1 + kVc1AlarmRingSize;
constexpr unsigned kQueueLimit = 10;  // no log request while this many wait
constexpr uint32_t kLogInterval = 100;

Vc1WatchList g_watch{Vc1Img(kAlarmModeFlags)};
Vc1PageUnit g_unit{"VC1Frm_mem_alarm", Vc1MakeFrame<TVC1Frame_mem_alarm>, {&g_watch}};

uint8_t g_shown[kVc1AlarmRingSize] = {};  // entries last shown
uint8_t g_linkDrawn = 0;                  // the grid was last drawn with the link up
uint32_t g_lastLogTick = 0;
uint32_t g_repaints = 0;

void CopyImage0Log(uint8_t* out17) {
  std::lock_guard<std::mutex> lock(_VC1.ImageLock);
  std::memcpy(out17, _VC1.DriveImage[0] + kVc1AlarmNewestOffset, kLogSize);
}

bool ServiceRights() { return (_VxCm.ServiceModeFlags & 0x01) != 0; }

void RepaintGrid(TVC1Frame_mem_alarm* f) {
  ++g_repaints;
  f->StringGrid_alarm->Invalidate();
}

}  // namespace

unsigned Vc1AlarmLogPosition(uint8_t newest, int row) {
  const int n = static_cast<int>(kVc1AlarmRingSize);
  const int p = static_cast<int>(newest % kVc1AlarmRingSize) - (row - 1);
  return static_cast<unsigned>((p % n + n) % n);
}

UnicodeString Vc1AlarmLogName(unsigned code) {
  if (code == 0 || code > kVc1AlarmLogNamedCodes) return kVc2NoValue;
  if (code <= kDriveAlarmSharedNames) return kDriveAlarmNamesShared[code - 1][Settings.UiLanguage & 3];
  return Tx(kOwnNames[code - 1 - kDriveAlarmSharedNames]);
}

Vc1AlarmLogCell Vc1AlarmLogCellOf(int col, int row, const uint8_t* log17, bool live) {
  Vc1AlarmLogCell c;
  if (row == 0) {
    c.Bold = false;
    c.Fill = clBtnFace;
    c.Align = taCenter;
    if (col >= 0 && col < 4) c.Text = Tx(kHead[col]);
    return c;
  }
  c.Fill = col == 0 ? clBtnFace : clWhite;
  if (!live) {
    c.Colour = clGray;
    c.Text = col == 0 ? UnicodeString(std::to_wstring(row)) : UnicodeString(kVc2NoValue);
    if (col == 0) c.Align = taCenter;
    return c;
  }
  const uint8_t entry = log17[1 + Vc1AlarmLogPosition(log17[0], row)];
  // A code without a name (33..63) shows as an empty entry.
  unsigned code = entry & kCodeMask;
  if (code > kVc1AlarmLogNamedCodes) code = 0;
  const bool alarm = (entry & kAlarmBit) != 0;
  switch (col) {
    case 0:
      c.Text = std::to_wstring(row);
      c.Align = taCenter;
      break;
    case 1:
      c.Colour = clNavy;
      c.Text = Vc1AlarmLogName(code);
      break;
    case 2: {
      c.Colour = clRed;
      c.Align = taRightJustify;
      if (code == 0) {
        c.Text = kVc2NoValue;
      } else {
        wchar_t buf[16];
        std::swprintf(buf, 16, L"%ls [%02u]", alarm ? L"FA -" : L"F  -", code);
        c.Text = buf;
      }
      break;
    }
    default:
      c.Colour = clNavy;
      c.Box = true;
      c.Text = code == 0 ? UnicodeString(kVc2NoValue) : (alarm ? Tx(kAlarm) : Tx(kWarning));
      c.BoxFill = code == 0 ? clWhite : (alarm ? clRed : clYellow);
      break;
  }
  return c;
}

TVC1Frame_mem_alarm::TVC1Frame_mem_alarm(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 364, 363) {
  ControlBar_mem_alarm = new TControlBar(this);
  ControlBar_mem_alarm->Parent = Panel_frm;
  ControlBar_mem_alarm->Align = alTop;
  ControlBar_mem_alarm->SetBounds(0, 0, 358, 41);
  ToolBar_mem_alarm = new TToolBar(this);
  ToolBar_mem_alarm->Parent = ControlBar_mem_alarm;
  ToolBar_mem_alarm->SetBounds(2, 2, 350, 37);
  ToolBar_mem_alarm->ButtonHeight = 33;
  BitBtn_canc_mem_alarm = new TBitBtn(this);
  BitBtn_canc_mem_alarm->Parent = ToolBar_mem_alarm;
  BitBtn_canc_mem_alarm->SetBounds(0, 0, 115, 33);
  BitBtn_canc_mem_alarm->Font->Name = L"Arial";
  BitBtn_canc_mem_alarm->Font->Height = -13;
  BitBtn_canc_mem_alarm->Font->Style = TFontStyles() << fsBold;
  BitBtn_canc_mem_alarm->OnClick = Bind(this, &TVC1Frame_mem_alarm::BitBtn_canc_mem_alarmClick);
  CheckBox_enable_alarm_save = new TCheckBox(this);
  CheckBox_enable_alarm_save->Parent = ToolBar_mem_alarm;
  CheckBox_enable_alarm_save->SetBounds(121, 8, 160, 18);
  CheckBox_enable_alarm_save->Font->Name = L"Arial";
  CheckBox_enable_alarm_save->Font->Height = -13;
  CheckBox_enable_alarm_save->Font->Style = TFontStyles() << fsBold;
  CheckBox_enable_alarm_save->OnClick = Bind(this, &TVC1Frame_mem_alarm::CheckBox_enable_alarm_saveClick);
  Panel_enable_alarm_save_on_off = new TPanel(this);
  Panel_enable_alarm_save_on_off->Parent = ToolBar_mem_alarm;
  Panel_enable_alarm_save_on_off->SetBounds(285, 6, 40, 20);
  Panel_enable_alarm_save_on_off->BevelOuter = bvNone;
  Panel_enable_alarm_save_on_off->Font->Name = L"Arial";
  Panel_enable_alarm_save_on_off->Font->Height = -13;
  Panel_enable_alarm_save_on_off->Font->Style = TFontStyles() << fsBold;
  Panel_enable_alarm_save_on_off->Caption = L"";

  GroupBox_lista_alarm = NewTitleGroup(Panel_frm, 16);
  StringGrid_alarm = new TStringGrid(this);
  StringGrid_alarm->Parent = GroupBox_lista_alarm;
  StringGrid_alarm->Align = alClient;
  StringGrid_alarm->ColCount = 4;
  StringGrid_alarm->RowCount = 17;
  StringGrid_alarm->FixedCols = 1;
  StringGrid_alarm->FixedRows = 1;
  StringGrid_alarm->DefaultRowHeight = 15;
  StringGrid_alarm->ColWidths[0] = 20;
  StringGrid_alarm->ColWidths[1] = 168;
  StringGrid_alarm->ColWidths[2] = 64;
  StringGrid_alarm->ColWidths[3] = 65;
  StringGrid_alarm->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
  StringGrid_alarm->DefaultDrawing = false;
  StringGrid_alarm->Font->Name = L"Arial";
  StringGrid_alarm->Font->Height = -11;
  StringGrid_alarm->OnDrawCell = Bind(this, &TVC1Frame_mem_alarm::StringGrid_alarmDrawCell);
  if (view == 0) g_linkDrawn = 0;
}

void TVC1Frame_mem_alarm::Log(uint8_t* out17) const {
  if (ViewIndex == 0) {
    CopyImage0Log(out17);
  } else {
    std::memcpy(out17, Image() + kVc1AlarmNewestOffset, kLogSize);
  }
}

void TVC1Frame_mem_alarm::StringGrid_alarmDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  uint8_t log[kLogSize];
  Log(log);
  const Vc1AlarmLogCell c = Vc1AlarmLogCellOf(col, row, log, Vc1PageLinkUp());
  TCanvas* cv = StringGrid_alarm->Canvas;
  cv->Brush->Color = c.Fill;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  cv->Font->Name = L"Arial";
  cv->Font->Height = -11;
  cv->Font->Style = c.Bold ? (TFontStyles() << fsBold) : TFontStyles();
  cv->Font->Color = c.Colour;
  if (!c.Text.empty()) {
    const int h = cv->TextHeight(c.Text);
    const int y = rect.Top + (rect.Bottom - rect.Top - h) / 2;
    const int w = cv->TextWidth(c.Text);
    int x = rect.Left + 1;
    if (c.Align == taCenter) x = rect.Left + (rect.Right - rect.Left - w) / 2;
    if (c.Align == taRightJustify) x = rect.Right - w - 1;
    cv->Brush->Style = bsClear;
    cv->TextRect(rect, x, y, c.Text);
  }
  if (c.Box) {
    cv->Pen->Color = clBlack;
    cv->Brush->Style = bsSolid;
    cv->Brush->Color = c.BoxFill;
    cv->Rectangle(rect.Right - 12, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
  }
}

void TVC1Frame_mem_alarm::BitBtn_canc_mem_alarmClick(TObject*) {
  // The button exists for the live drive with service rights only.
  if (ViewIndex != 0 || !ServiceRights()) return;
  Vc1SetProc(1, 1);
}

void TVC1Frame_mem_alarm::CheckBox_enable_alarm_saveClick(TObject*) {
  if (!Ready() || !CheckBox_enable_alarm_save->GetEnabled()) return;
  const uint32_t off = kAlarmModeFlags.offset;
  const bool on = ReadOnOffState(CheckBox_enable_alarm_save, Panel_enable_alarm_save_on_off);
  SetImageU16(off, Vc2WithBit(ImageU16(off), kVc1AlarmStoreBit, on));
  SendIfLive(off);
}

void TVC1Frame_mem_alarm::LoadPage() {
  ControlBar_mem_alarm->Visible = ViewIndex == 0 && ServiceRights();
  ShowOnOffState(CheckBox_enable_alarm_save, Panel_enable_alarm_save_on_off,
                 Vc2Bit(ImageU16(kAlarmModeFlags.offset), kVc1AlarmStoreBit));
  if (ViewIndex == 0) {
    _VC1.Link.LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_ALARM_LOG));
    Vc1ReadAlarmLog();
    g_lastLogTick = GetTickCount();
  }
  uint8_t log[kLogSize];
  CopyImage0Log(log);
  std::memcpy(g_shown, log + 1, kVc1AlarmRingSize);
  RepaintGrid(this);
}

void TVC1Frame_mem_alarm::TextsPage() {
  BitBtn_canc_mem_alarm->Caption = Tx(kCancel);
  GroupBox_lista_alarm->Caption = Tx(kList);
  CheckBox_enable_alarm_save->Caption = Tx(kStore);
  // The number column holds its heading in every language.
  StringGrid_alarm->ColWidths[0] = std::max(20, ScreenTextWidth(*StringGrid_alarm->Font, Tx(kHead[0])) + 4);
  RepaintGrid(this);
}

void TVC1Frame_mem_alarm::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(kAlarmModeFlags.offset), CheckBox_enable_alarm_save, rights);
}

// The log is asked for on its own 100 ms beat: a refused list must not
// turn it into a request every tick.
void TVC1Frame_mem_alarm::TimerPage() {
  if (ViewIndex != 0) return;
  const uint32_t now = GetTickCount();
  if (static_cast<uint32_t>(now - g_lastLogTick) <= kLogInterval) return;
  g_lastLogTick = now;
  if (Vc1PageLinkUp()) {
    if (g_linkDrawn == 0) RepaintGrid(this);
    g_linkDrawn = 1;
    if (_VC1.Link.LinkMode.load() == 1 && _VC1.Link.QueueCount.load() < kQueueLimit) Vc1ReadAlarmLog();
  } else if (g_linkDrawn == 1) {
    g_linkDrawn = 0;
    RepaintGrid(this);
  }
  if (_VC1.Link.LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_ALARM_LOG)) & VC1_LF1_ALARM_LOG) {
    uint8_t log[kLogSize];
    CopyImage0Log(log);
    if (std::memcmp(log + 1, g_shown, kVc1AlarmRingSize) != 0) {
      std::memcpy(g_shown, log + 1, kVc1AlarmRingSize);
      RepaintGrid(this);
    }
  }
}

void TVC1Frame_mem_alarm::PageRefresh(const Vc2RefreshGate& gate) {
  TVC2PageFrame::PageRefresh(gate);
  if (ViewIndex != 0 || !gate.params) return;
  const uint32_t off = kAlarmModeFlags.offset;
  uint16_t fresh;
  if (!ReadBackU16(off, fresh)) return;
  const bool bit = Vc2Bit(fresh, kVc1AlarmStoreBit);
  if (bit == Vc2Bit(ImageU16(off), kVc1AlarmStoreBit)) return;
  SetImageU16(off, Vc2WithBit(ImageU16(off), kVc1AlarmStoreBit, bit));
  ShowOnOffState(CheckBox_enable_alarm_save, Panel_enable_alarm_save_on_off, bit);
}

namespace VC1Frm_mem_alarm {
uint32_t Repaints() { return g_repaints; }
}  // namespace VC1Frm_mem_alarm

VC1_PAGE_CALLBACKS(VC1Frm_mem_alarm, g_unit)

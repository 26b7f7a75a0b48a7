#include "vc2/pages/Vc2frm_mem_alarm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "vc2/main/Vc2stbarcmx.h"

namespace {

const LangText4 kCancel = {{L"Canc. Allarmi", L"Canc. Allarmi", L"Effacer Alarmes", L"警告删除"}};
const LangText4 kList = {{L"Lista Allarmi", L"Alarms List", L"Liste Alarmes", L"警报列表"}};
const LangText4 kStore = {{L"Salva alarmi", L"Alarms save", L"Alarms enregistrer", L"警报存储"}};
const LangText4 kHead[4] = {{{L"N°", L"N°", L"N°", L"序号"}},
                            {{L"Allarme", L"Alarm", L"Alarme", L"报警"}},
                            {{L"Codice", L"Code", L"Code", L"代码"}},
                            {{L"Tipo", L"Type", L"Type", L"类型"}}};
const LangText4 kAlarm = {{L"Allarme", L"Alarm", L"Alarme", L"报警"}};
const LangText4 kWarning = {{L"Warning", L"Warning", L"Warning", L"警告"}};

constexpr uint8_t kCodeMask = 0x3F;
constexpr uint8_t kAlarmBit = 0x80;
constexpr unsigned kRingSize = 16;
constexpr unsigned kQueueLimit = 10;  // no new read while this many messages wait

Vc2PageUnit g_unit{"Vc2frm_mem_alarm", Vc2MakeFrame<TVC2Frame_mem_alarm>};

uint8_t g_shown[kVc2AlarmLogSize] = {};
uint8_t g_onlineShown = 0;

// The block of image 0 (the reply handler writes it from the link thread).
void CopyImage0Block(uint8_t* out) {
  std::lock_guard<std::mutex> lock(_VC2.ImageLock);
  std::memcpy(out, _VC2.DriveImage[0] + kVc2AlarmLogOffset, kVc2AlarmLogSize);
}

bool Online() {
  return LinkFlagTest(0, LF0_FW_COMPATIBLE) && !(DrvLink().StatusFlags.load() & 0x01) &&
         DrvLink().LinkMode.load() == 1 && LinkFlagTest(1, LF1_NORMAL_COM);
}

bool ServiceRights() { return (_VxCm.ServiceModeFlags & 0x01) != 0; }

}  // namespace

unsigned Vc2AlarmLogEntryIndex(uint8_t head, int row) {
  const int i = static_cast<int>(head % kRingSize) - (row - 1);
  return static_cast<unsigned>((i % static_cast<int>(kRingSize) + static_cast<int>(kRingSize)) % kRingSize);
}

Vc2AlarmLogCell Vc2AlarmLogCellOf(int col, int row, const uint8_t* block, bool live) {
  Vc2AlarmLogCell c;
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
    if (col == 0) {
      c.Text = std::to_wstring(row);
      c.Align = taCenter;
    } else {
      c.Text = kVc2NoValue;
    }
    return c;
  }
  const uint8_t entry = block[1 + Vc2AlarmLogEntryIndex(block[0], row)];
  const unsigned code = entry & kCodeMask;
  const bool alarm = (entry & kAlarmBit) != 0;
  switch (col) {
    case 0:
      c.Text = std::to_wstring(row);
      c.Align = taCenter;
      break;
    case 1:
      c.Colour = clNavy;
      // Codes past the named alarms fit the entry's six bits: they show
      // the neutral text, like an empty entry.
      c.Text = code == 0 ? UnicodeString(kVc2NoValue) : DriveAlarmName(code - 1);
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
      if (code == 0) {
        c.Text = kVc2NoValue;
        c.BoxFill = clWhite;
      } else {
        c.Text = alarm ? Tx(kAlarm) : Tx(kWarning);
        c.BoxFill = alarm ? clRed : clYellow;
      }
      break;
  }
  return c;
}

TVC2Frame_mem_alarm::TVC2Frame_mem_alarm(TComponent* owner, uint8_t view) : TVC2PageFrame(owner, view, 364, 363) {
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
  BitBtn_canc_mem_alarm->SetBounds(0, 0, 115, 33);  // "Effacer Alarmes" in bold Arial
  BitBtn_canc_mem_alarm->Font->Name = L"Arial";
  BitBtn_canc_mem_alarm->Font->Height = -13;
  BitBtn_canc_mem_alarm->Font->Style = TFontStyles() << fsBold;
  BitBtn_canc_mem_alarm->OnClick = Bind(this, &TVC2Frame_mem_alarm::BitBtn_canc_mem_alarmClick);
  Panel_enable_alarm_save = new TPanel(this);
  Panel_enable_alarm_save->Parent = ToolBar_mem_alarm;
  Panel_enable_alarm_save->SetBounds(115, 0, 231, 33);
  Panel_enable_alarm_save->BevelOuter = bvNone;
  Panel_enable_alarm_save->Caption = L"";
  CheckBox_enable_alarm_save = new TCheckBox(this);
  CheckBox_enable_alarm_save->Parent = Panel_enable_alarm_save;
  CheckBox_enable_alarm_save->SetBounds(6, 8, 160, 18);
  CheckBox_enable_alarm_save->Font->Name = L"Arial";
  CheckBox_enable_alarm_save->Font->Height = -13;
  CheckBox_enable_alarm_save->Font->Style = TFontStyles() << fsBold;
  CheckBox_enable_alarm_save->OnClick = Bind(this, &TVC2Frame_mem_alarm::CheckBox_enable_alarm_saveClick);
  Panel_enable_alarm_save_on_off = new TPanel(this);
  Panel_enable_alarm_save_on_off->Parent = Panel_enable_alarm_save;
  Panel_enable_alarm_save_on_off->SetBounds(170, 6, 30, 20);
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
  StringGrid_alarm->ColWidths[1] = 181;
  StringGrid_alarm->ColWidths[2] = 54;
  StringGrid_alarm->ColWidths[3] = 65;
  StringGrid_alarm->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
  StringGrid_alarm->DefaultDrawing = false;
  StringGrid_alarm->Font->Name = L"Arial";
  StringGrid_alarm->Font->Height = -11;
  StringGrid_alarm->OnDrawCell = Bind(this, &TVC2Frame_mem_alarm::StringGrid_alarmDrawCell);

  Timer_monitor_seriale = new TTimer(this, 200, true, Bind(this, &TVC2Frame_mem_alarm::Timer_monitor_serialeTimer));
  if (view == 0) g_onlineShown = 0;
}

void TVC2Frame_mem_alarm::Block(uint8_t* out) const {
  if (ViewIndex == 0) {
    CopyImage0Block(out);
  } else {
    std::memcpy(out, Image() + kVc2AlarmLogOffset, kVc2AlarmLogSize);
  }
}

bool TVC2Frame_mem_alarm::ShowsLive() const { return LinkFlagTest(0, LF0_FW_COMPATIBLE) && LinkFlagTest(1, LF1_NORMAL_COM); }

void TVC2Frame_mem_alarm::StringGrid_alarmDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  uint8_t block[kVc2AlarmLogSize];
  Block(block);
  const Vc2AlarmLogCell c = Vc2AlarmLogCellOf(col, row, block, ShowsLive());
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
    int x = rect.Left + 2;
    if (c.Align == taCenter) x = rect.Left + (rect.Right - rect.Left - w) / 2;
    if (c.Align == taRightJustify) x = rect.Right - w - 2 - (c.Box ? 14 : 0);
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

void TVC2Frame_mem_alarm::Timer_monitor_serialeTimer(TObject*) {
  TVC2Frame_mem_alarm* f = VC2Frame_mem_alarm(0);
  if (!f) return;
  if (Online()) {
    if (g_onlineShown == 0) f->StringGrid_alarm->Invalidate();
    g_onlineShown = 1;
    if (DrvQueueCount() < kQueueLimit) DrvReadAlarmLog();
  } else if (g_onlineShown == 1) {
    g_onlineShown = 0;
    f->StringGrid_alarm->Invalidate();
  }
  if (LinkFlagTest(1, LF1_ALARM_LOG)) {
    LinkFlagClear(1, LF1_ALARM_LOG);
    uint8_t block[kVc2AlarmLogSize];
    CopyImage0Block(block);
    if (std::memcmp(block, g_shown, kVc2AlarmLogSize) != 0) {
      std::memcpy(g_shown, block, kVc2AlarmLogSize);
      f->StringGrid_alarm->Invalidate();
    }
  }
}

void TVC2Frame_mem_alarm::CheckBox_enable_alarm_saveClick(TObject*) {
  if (!Ready() || !CheckBox_enable_alarm_save->GetEnabled()) return;
  const uint32_t off = Vc2Fields::kAlarmModeWord.offset;
  const bool on = ReadOnOffState(CheckBox_enable_alarm_save, Panel_enable_alarm_save_on_off);
  SetImageU16(off, Vc2WithBit(ImageU16(off), kVc2AlarmStoreBit, on));
  SendIfLive(off);
}

void TVC2Frame_mem_alarm::BitBtn_canc_mem_alarmClick(TObject*) {
  // The button exists for the live drive with service rights only.
  if (ViewIndex != 0 || !ServiceRights()) return;
  DrvSetProc(1, 1);
}

void TVC2Frame_mem_alarm::LoadPage() {
  const int toolbarWidth = ToolBar_mem_alarm->GetWidth();
  if (ViewIndex == 0 && ServiceRights()) {
    BitBtn_canc_mem_alarm->Visible = true;
    Panel_enable_alarm_save->SetBounds(BitBtn_canc_mem_alarm->GetLeft() + BitBtn_canc_mem_alarm->GetWidth(), 0,
                                       toolbarWidth - BitBtn_canc_mem_alarm->GetWidth() - 4, 33);
  } else {
    BitBtn_canc_mem_alarm->Visible = false;
    Panel_enable_alarm_save->SetBounds(0, 0, toolbarWidth - 4, 33);
  }
  ShowOnOffState(CheckBox_enable_alarm_save, Panel_enable_alarm_save_on_off,
                 Vc2Bit(ImageU16(Vc2Fields::kAlarmModeWord.offset), kVc2AlarmStoreBit));
  LinkFlagClear(1, LF1_ALARM_LOG);
  DrvReadAlarmLog();
  CopyImage0Block(g_shown);
  StringGrid_alarm->Invalidate();
}

void TVC2Frame_mem_alarm::TextsPage() {
  BitBtn_canc_mem_alarm->Caption = Tx(kCancel);
  GroupBox_lista_alarm->Caption = Tx(kList);
  CheckBox_enable_alarm_save->Caption = Tx(kStore);
  // The number column holds its heading in every language ("序号" is wider
  // than "N°").
  StringGrid_alarm->ColWidths[0] = std::max(20, ScreenTextWidth(*StringGrid_alarm->Font, Tx(kHead[0])) + 4);
  StringGrid_alarm->Invalidate();
}

namespace Vc2frm_mem_alarm {
const uint8_t* ShownBlock() { return g_shown; }
uint8_t OnlineShown() { return g_onlineShown; }
}  // namespace Vc2frm_mem_alarm

VC2_PAGE_CALLBACKS(Vc2frm_mem_alarm, g_unit)

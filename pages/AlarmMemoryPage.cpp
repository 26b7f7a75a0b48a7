/*
 * Shows a drive's last sixteen alarms and warnings as a list, with a switch for the drive's alarm
 * storing and a button that clears the record. The timer requests the log, the reply raises
 * LF1_ALARM_LOG, and a later tick compares image 0 with the block last shown and invalidates the
 * view 0 grid when they differ. Painting fetches the block again for each cell through Block,
 * AlarmLogCellOf turns it into text and colours, and DrawAlarmLogCell puts them on the canvas. The
 * block last shown belongs to the line's AlarmMemoryState, so the frames of all views share it.
 */
#include "pages/AlarmMemoryPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"

// A namespace-scope const is local to its source file by default; the extern declarations in the
// header are what let other files link to these texts.
const LangText4 kAlarmLogCancel = {{L"Canc. Allarmi", L"Clear Alarms", L"Effacer Alarmes", L"警告删除"}};
const LangText4 kAlarmLogList = {{L"Lista Allarmi", L"Alarms List", L"Liste Alarmes", L"警报列表"}};
const LangText4 kAlarmLogStore = {{L"Salva alarmi", L"Alarms save", L"Alarms enregistrer", L"警报存储"}};
const LangText4 kAlarmLogHead[4] = {{{L"N°", L"N°", L"N°", L"序号"}},
                                    {{L"Allarme", L"Alarm", L"Alarme", L"报警"}},
                                    {{L"Codice", L"Code", L"Code", L"代码"}},
                                    {{L"Tipo", L"Type", L"Type", L"类型"}}};

namespace {

const LangText4 kAlarm = {{L"Allarme", L"Alarm", L"Alarme", L"报警"}};
const LangText4 kWarning = {{L"Warning", L"Warning", L"Warning", L"警告"}};
const LangText4 kNotSent = {{L"Non inviato", L"Not sent", L"Non envoyé", L"未发送"}};

constexpr uint8_t kCodeMask = 0x3F;
constexpr uint8_t kAlarmBit = 0x80;
constexpr unsigned kRingSize = 16;
constexpr unsigned kQueueLimit = 10;  // no new read while this many messages wait

// The guard of the request builders plus normal communication; the link
// keeps every drive line's status byte 0 in the same record, so the lines read alike.
bool Online() {
  // Stricter than ShowsLive: status bit 0 must also be clear and LinkMode must be 1, so the list
  // can still be drawn as live while no request goes out.
  return LinkFlagTest(0, LF0_FW_COMPATIBLE) && !(DrvLink().StatusFlags.load() & 0x01) &&
         DrvLink().LinkMode.load() == 1 && LinkFlagTest(1, LF1_NORMAL_COM);
}

bool ServiceRights() { return (_VxCm.ServiceModeFlags & 0x01) != 0; }

}  // namespace

unsigned AlarmLogEntryIndex(uint8_t head, int row) {
  const int i = static_cast<int>(head % kRingSize) - (row - 1);
  // C++ leaves a negative remainder for a negative i, hence the ring size added before the second
  // modulo: head 3 and row 5 give i = -1 and index 15, while row 1 gives index 3.
  return static_cast<unsigned>((i % static_cast<int>(kRingSize) + static_cast<int>(kRingSize)) % kRingSize);
}

// The block is read for live data rows only; headings and offline rows come out the same whatever
// bytes it holds.
AlarmLogCell AlarmLogCellOf(const AlarmMemoryLine& line, int col, int row, const uint8_t* block, bool live) {
  AlarmLogCell c;
  if (row == 0) {
    c.Bold = false;
    c.Fill = clBtnFace;
    c.Align = taCenter;
    if (col >= 0 && col < 4) c.Text = Tx(kAlarmLogHead[col]);
    return c;
  }
  c.Fill = col == 0 ? clBtnFace : clWhite;
  if (!live) {
    c.Colour = clGray;
    if (col == 0) {
      c.Text = std::to_wstring(row);
      c.Align = taCenter;
    } else {
      c.Text = kPageNoValue;
    }
    return c;
  }
  // An index past the ring names no entry: the row reads as empty.
  const bool noEntry = line.blankHeadPastRing && block[0] >= kRingSize;
  // Byte 0 is the index, so the ring starts at byte 1: head 2 and row 4 give ring index 15, which
  // is block[16], the last byte of the block.
  const uint8_t entry = noEntry ? 0 : block[1 + AlarmLogEntryIndex(block[0], row)];
  unsigned code = entry & kCodeMask;
  // Done before the switch so that the name, code and type columns agree, and alarmName is not
  // called for such a code. With namedCodes at 40, entry 0xA9 holds code 41 and shows as empty.
  if (line.namedCodes != 0 && code > line.namedCodes) code = 0;
  const bool alarm = (entry & kAlarmBit) != 0;
  switch (col) {
    case 0:
      c.Text = std::to_wstring(row);
      c.Align = taCenter;
      break;
    case 1:
      c.Colour = clNavy;
      // Codes past the named alarms fit the entry's six bits: the line's
      // names show the neutral text for them, like an empty entry.
      c.Text = code == 0 ? UnicodeString(kPageNoValue) : line.alarmName(code);
      break;
    case 2: {
      c.Colour = clRed;
      c.Align = taRightJustify;
      if (code == 0) {
        c.Text = kPageNoValue;
      } else {
        wchar_t buf[16];
        // Six bits give 63 at most, so the text has nine characters and fits the buffer: entry
        // 0x85 becomes "FA - [05]" and entry 0x05 becomes "F  - [05]".
        std::swprintf(buf, 16, L"%ls [%02u]", alarm ? L"FA -" : L"F  -", code);
        c.Text = buf;
      }
      break;
    }
    default:
      c.Colour = clNavy;
      c.Box = true;
      if (code == 0) {
        c.Text = kPageNoValue;
        c.BoxFill = clWhite;
      } else {
        c.Text = alarm ? Tx(kAlarm) : Tx(kWarning);
        c.BoxFill = alarm ? clRed : clYellow;
      }
      break;
  }
  return c;
}

void DrawAlarmLogCell(TCanvas* cv, const TRect& rect, const AlarmLogCell& c, int inset) {
  DrawListCell(cv, rect, c.Text, c.Fill, c.Colour, c.Bold, c.Align, inset, c.Box ? 14 : 0);
  if (c.Box) {
    // Painted after the cell so that the cell's own drawing cannot cover it. The box lies between
    // 12 and 1 pixels from the right edge, within the 14 passed to DrawListCell.
    cv->Pen->Color = clBlack;
    cv->Brush->Style = bsSolid;
    cv->Brush->Color = c.BoxFill;
    cv->Rectangle(rect.Right - 12, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
  }
}

namespace {
void BoldArial13(TFont* font) {
  font->Name = L"Arial";
  font->Height = -13;
  font->Style = TFontStyles() << fsBold;
}
}  // namespace

void NewAlarmLogBar(TComponent* owner, TWinControl* parent, TControlBar*& bar, TToolBar*& tools, TBitBtn*& clear) {
  bar = new TControlBar(owner);
  bar->Parent = parent;
  bar->Align = alTop;
  bar->SetBounds(0, 0, 358, 41);
  tools = new TToolBar(owner);
  tools->Parent = bar;
  tools->SetBounds(2, 2, 350, 37);
  tools->ButtonHeight = 33;
  clear = new TBitBtn(owner);
  clear->Parent = tools;
  clear->SetBounds(0, 0, 115, 33);  // "Effacer Alarmes" in bold Arial
  BoldArial13(clear->Font);
}

void NewAlarmStoreSwitch(TComponent* owner, TWinControl* host, int left, int onOffLeft, int onOffWidth,
                         TCheckBox*& box, TPanel*& onOff) {
  box = new TCheckBox(owner);
  box->Parent = host;
  box->SetBounds(left, 8, 160, 18);
  BoldArial13(box->Font);
  onOff = new TPanel(owner);
  onOff->Parent = host;
  onOff->SetBounds(onOffLeft, 6, onOffWidth, 20);
  onOff->BevelOuter = bvNone;
  BoldArial13(onOff->Font);
  onOff->Caption = L"";
}

// The line is kept by reference and must outlive the frame. The base class takes the page from the
// parameter because alarmLine_ is not bound until the base has been built.
TAlarmMemoryFrame::TAlarmMemoryFrame(TComponent* owner, uint8_t view, int width, int height,
                                     const AlarmMemoryLine& line)
    : TPageFrame(owner, view, width, height, *line.page), alarmLine_(line) {
  NewAlarmLogBar(this, Panel_frm, ControlBar_mem_alarm, ToolBar_mem_alarm, BitBtn_canc_mem_alarm);
  BitBtn_canc_mem_alarm->OnClick = Bind(this, &TAlarmMemoryFrame::BitBtn_canc_mem_alarmClick);
  Panel_enable_alarm_save = new TPanel(this);
  Panel_enable_alarm_save->Parent = ToolBar_mem_alarm;
  Panel_enable_alarm_save->SetBounds(115, 0, 231, 33);
  Panel_enable_alarm_save->BevelOuter = bvNone;
  Panel_enable_alarm_save->Caption = L"";
  NewAlarmStoreSwitch(this, Panel_enable_alarm_save, 6, 170, 30, CheckBox_enable_alarm_save,
                      Panel_enable_alarm_save_on_off);
  CheckBox_enable_alarm_save->OnClick = Bind(this, &TAlarmMemoryFrame::CheckBox_enable_alarm_saveClick);

  GroupBox_lista_alarm = NewTitleGroup(Panel_frm, 16);
  // One heading row plus the sixteen ring entries; TextsPage may widen the first column later.
  StringGrid_alarm = NewListGrid(this, GroupBox_lista_alarm, 17, {20, 181, 54, 65});
  StringGrid_alarm->OnDrawCell = Bind(this, &TAlarmMemoryFrame::StringGrid_alarmDrawCell);

  Timer_monitor_seriale = new TTimer(this, 200, true, Bind(this, &TAlarmMemoryFrame::Timer_monitor_serialeTimer));
  // The first tick after creation repaints.
  if (view == 0) line.state->onlineShown = 0;
}

void TAlarmMemoryFrame::CopyImage0Block(uint8_t* out) const {
  // Held for the whole copy, so that the index and the ring bytes come from the same state of the
  // image.
  std::lock_guard<std::mutex> lock(OwnLine().lock());
  std::memcpy(out, OwnLine().image(0) + kAlarmLogOffset, kAlarmLogSize);
}

void TAlarmMemoryFrame::Block(uint8_t* out) const {
  if (ViewIndex == 0) {
    CopyImage0Block(out);
  } else {
    std::memcpy(out, Image() + kAlarmLogOffset, kAlarmLogSize);
  }
}

bool TAlarmMemoryFrame::ShowsLive() const {
  return LinkFlagTest(0, LF0_FW_COMPATIBLE) && LinkFlagTest(1, LF1_NORMAL_COM);
}

void TAlarmMemoryFrame::StringGrid_alarmDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  uint8_t block[kAlarmLogSize];
  Block(block);
  DrawAlarmLogCell(StringGrid_alarm->Canvas, rect, AlarmLogCellOf(alarmLine_, col, row, block, ShowsLive()), 2);
}

void TAlarmMemoryFrame::Timer_monitor_serialeTimer(TObject*) {
  // Each frame runs this timer whatever its view, but the repaints go to the view 0 frame; without
  // one, nothing is requested either.
  auto* f = static_cast<TAlarmMemoryFrame*>(Unit() ? Unit()->Instance(0) : nullptr);
  if (!f) return;
  AlarmMemoryState& s = *alarmLine_.state;
  if (Online()) {
    // Repaints on the change of state only, not on each tick. The change to online also withdraws
    // the "not sent" notice of an earlier clear.
    if (s.onlineShown == 0) {
      f->StringGrid_alarm->Invalidate();
      if (f->clearNotSent_) {
        f->clearNotSent_ = false;
        f->ShowListCaption();
      }
    }
    s.onlineShown = 1;
    if (DrvQueueCount() < kQueueLimit) alarmLine_.readLog();
  } else if (s.onlineShown == 1) {
    s.onlineShown = 0;
    f->StringGrid_alarm->Invalidate();
  }
  if (LinkFlagTest(1, LF1_ALARM_LOG)) {
    // Cleared before the copy: a reply that lands after this point sets the flag again and is
    // picked up by the next tick, whereas clearing afterwards could lose it.
    LinkFlagClear(1, LF1_ALARM_LOG);
    uint8_t block[kAlarmLogSize];
    CopyImage0Block(block);
    // The log is requested again and again, so most replies may carry nothing new; comparing first
    // spares the grid a repaint every 200 ms.
    if (std::memcmp(block, s.shown, kAlarmLogSize) != 0) {
      std::memcpy(s.shown, block, kAlarmLogSize);
      f->StringGrid_alarm->Invalidate();
    }
  }
}

void TAlarmMemoryFrame::CheckBox_enable_alarm_saveClick(TObject*) {
  if (!Ready() || !CheckBox_enable_alarm_save->GetEnabled()) return;
  // The bit goes into this frame's own view, whichever view the user edits
  // elsewhere.
  const uint32_t off = alarmLine_.storeWord;
  const bool on = ReadOnOffState(CheckBox_enable_alarm_save, Panel_enable_alarm_save_on_off);
  // The whole flag word is read, changed in one bit and written back. It must be in the image
  // before SendIfLive, which is given the offset and no value.
  SetImageU16(off, PageWithBit(ImageU16(off), alarmLine_.storeBit, on));
  SendIfLive(off);
}

// View and rights are tested again at the click, because LoadPage decides the button's visibility
// only when the page is loaded.
void TAlarmMemoryFrame::BitBtn_canc_mem_alarmClick(TObject*) {
  // The button exists for the live drive with service rights only.
  if (ViewIndex != 0 || !ServiceRights()) return;
  if (!Online()) {
    // The builders would drop the request silently: say so instead.
    clearNotSent_ = true;
    ShowListCaption();
    return;
  }
  alarmLine_.clearLog();
}

// Builds the caption from clearNotSent_ each time, so a change of language through TextsPage keeps
// the notice, as in "Alarms List - Not sent".
void TAlarmMemoryFrame::ShowListCaption() {
  UnicodeString caption = Tx(kAlarmLogList);
  if (clearNotSent_) caption += UnicodeString(L" - ") + Tx(kNotSent);
  GroupBox_lista_alarm->Caption = caption;
}

void TAlarmMemoryFrame::LoadPage() {
  const int toolbarWidth = ToolBar_mem_alarm->GetWidth();
  if (ViewIndex == 0 && ServiceRights()) {
    BitBtn_canc_mem_alarm->Visible = true;
    // The switch takes the room the button leaves: with a tool bar of 350 and a button of 115 it
    // is 350 - 115 - 4 = 231 wide, the size set in the constructor.
    Panel_enable_alarm_save->SetBounds(BitBtn_canc_mem_alarm->GetLeft() + BitBtn_canc_mem_alarm->GetWidth(), 0,
                                       toolbarWidth - BitBtn_canc_mem_alarm->GetWidth() - 4, 33);
  } else {
    BitBtn_canc_mem_alarm->Visible = false;
    Panel_enable_alarm_save->SetBounds(0, 0, toolbarWidth - 4, 33);
  }
  ShowOnOffState(CheckBox_enable_alarm_save, Panel_enable_alarm_save_on_off,
                 PageBit(ImageU16(alarmLine_.storeWord), alarmLine_.storeBit));
  // Cleared before the new request, so that a flag left by an earlier reply is not taken for the
  // answer to this one.
  LinkFlagClear(1, LF1_ALARM_LOG);
  alarmLine_.readLog();
  // The image as it stands becomes the base of the timer's comparison. The grid is repainted
  // anyway, so a reply with the same bytes causes no second repaint.
  CopyImage0Block(alarmLine_.state->shown);
  StringGrid_alarm->Invalidate();
}

void TAlarmMemoryFrame::TextsPage() {
  BitBtn_canc_mem_alarm->Caption = Tx(kAlarmLogCancel);
  ShowListCaption();
  CheckBox_enable_alarm_save->Caption = Tx(kAlarmLogStore);
  // The number column holds its heading in every language ("序号" is wider
  // than "N°").
  StringGrid_alarm->ColWidths[0] = std::max(20, ScreenTextWidth(*StringGrid_alarm->Font, Tx(kAlarmLogHead[0])) + 4);
  StringGrid_alarm->Invalidate();
}

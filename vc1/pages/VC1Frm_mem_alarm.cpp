/*
 * Lists the drive's alarm log in a grid and switches the storing of alarms on or off. The log
 * travels apart from the polled parameters: TimerPage requests it, the reply sets a link flag, and
 * a later beat takes that flag and repaints if the entries differ from those last shown. Painting
 * fetches its own copy of the log, so a repaint request carries no data. The state behind this is
 * file-wide and outlives a frame, which is why building view 0 and loading the page reset parts of
 * it.
 */
#include "vc1/pages/VC1Frm_mem_alarm.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/DriveAlarmNames.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/serial/sercom.h"
#include "pages/FlagBit.h"
#include "platform/sys/Tick.h"
#include "vc1/pages/Vc1PageParts.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/AlarmTexts.h"

namespace {

using namespace Vc1Fields;

// The VC1 drive's codes past those it shares with the VC2 drive.
const LangText4 kOwnNames[kVc1AlarmLogNamedCodes - kDriveAlarmSharedNames] = {
    alarmtext::kALDCBusHalf,
    drivetext::kOverpressure,
    drivetext::kUnderpressure,
    {{L"Errore Sensore Est", L"Ext Sensor Fault", L"Défaut capteur ext", L"外部传感器故障"}},
};

// The position byte plus sixteen entries, 17 bytes: the least a buffer passed as out17 must hold.
constexpr uint32_t kLogSize = 1 + kVc1AlarmRingSize;
constexpr unsigned kQueueLimit = 10;  // no log request while this many wait
constexpr uint32_t kLogInterval = 100;

// Holds the mode word alone; the log bytes come through Vc1ReadAlarmLog, not through this list.
Vc1WatchList g_watch{Vc1Img(kAlarmModeFlags)};
Vc1PageUnit g_unit{"VC1Frm_mem_alarm", MakePageFrame<TVC1Frame_mem_alarm>, {&g_watch}};

// The page keeps its own beat but the state of every line's page: the
// entries last shown (after the newest position) and whether the grid was
// last drawn with the link up.
AlarmMemoryState g_state;
uint8_t* const g_shown = g_state.shown + 1;
uint8_t& g_linkDrawn = g_state.onlineShown;
PagePace g_logPace{kLogInterval};
uint32_t g_repaints = 0;

// The lock keeps the newest position and the entries from being copied half-way through an update.
// It is released on return, so no drawing happens while it is held.
void CopyImage0Log(uint8_t* out17) {
  std::lock_guard<std::mutex> lock(_VC1.ImageLock);
  std::memcpy(out17, _VC1.DriveImage[0] + kVc1AlarmNewestOffset, kLogSize);
}

void ClearLog() { Vc1SetProc(1, 1); }

bool ServiceRights() { return (_VxCm.ServiceModeFlags & 0x01) != 0; }

// Invalidate only marks the grid; the cells are drawn later through StringGrid_alarmDrawCell.
void RepaintGrid(TVC1Frame_mem_alarm* f) {
  ++g_repaints;
  f->StringGrid_alarm->Invalidate();
}

// A newest position past the ring is taken modulo 16; codes 33..63 show as
// an empty entry.
const AlarmMemoryLine kLine{&kVc1PageLine, kAlarmModeFlags.offset, kVc1AlarmStoreBit, &Vc1AlarmLogName,
                            &Vc1ReadAlarmLog, &ClearLog, false, &g_state, kVc1AlarmLogNamedCodes};

}  // namespace

// Codes count from 1, the tables from 0. The shared names come first and the drive's own names
// follow, so code 32 reads own name 31 - kDriveAlarmSharedNames, the last one. Code 0 and codes
// above 32 return before any table is indexed, and the mask keeps the language within 0 to 3.
UnicodeString Vc1AlarmLogName(unsigned code) {
  if (code == 0 || code > kVc1AlarmLogNamedCodes) return kPageNoValue;
  if (code <= kDriveAlarmSharedNames) return kDriveAlarmNamesShared[code - 1][Settings.UiLanguage & 3];
  return Tx(kOwnNames[code - 1 - kDriveAlarmSharedNames]);
}

Vc1AlarmLogCell Vc1AlarmLogCellOf(int col, int row, const uint8_t* log17, bool live) {
  return AlarmLogCellOf(kLine, col, row, log17, live);
}

TVC1Frame_mem_alarm::TVC1Frame_mem_alarm(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 364, 363) {
  NewAlarmLogBar(this, Panel_frm, ControlBar_mem_alarm, ToolBar_mem_alarm, BitBtn_canc_mem_alarm);
  BitBtn_canc_mem_alarm->OnClick = Bind(this, &TVC1Frame_mem_alarm::BitBtn_canc_mem_alarmClick);
  NewAlarmStoreSwitch(this, ToolBar_mem_alarm, 121, 285, 40, CheckBox_enable_alarm_save,
                      Panel_enable_alarm_save_on_off);
  CheckBox_enable_alarm_save->OnClick = Bind(this, &TVC1Frame_mem_alarm::CheckBox_enable_alarm_saveClick);

  GroupBox_lista_alarm = NewTitleGroup(Panel_frm, 16);
  StringGrid_alarm = NewListGrid(this, GroupBox_lista_alarm, 17, {20, 168, 64, 65});
  StringGrid_alarm->OnDrawCell = Bind(this, &TVC1Frame_mem_alarm::StringGrid_alarmDrawCell);
  // The link state outlives the frame. Resetting it makes the first beat with the link up repaint
  // the new grid.
  if (view == 0) g_linkDrawn = 0;
}

// View 0 shows the live image, which a reply can change at any moment, so it goes through the
// locked copy. Other views copy from their own image.
void TVC1Frame_mem_alarm::Log(uint8_t* out17) const {
  if (ViewIndex == 0) {
    CopyImage0Log(out17);
  } else {
    std::memcpy(out17, Image() + kVc1AlarmNewestOffset, kLogSize);
  }
}

// Runs once per cell and takes a new copy each time, so the cell shows the log as it is when
// painted, not as it was when the repaint was requested.
void TVC1Frame_mem_alarm::StringGrid_alarmDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  uint8_t log[kLogSize];
  Log(log);
  DrawAlarmLogCell(StringGrid_alarm->Canvas, rect, Vc1AlarmLogCellOf(col, row, log, Vc1PageLinkUp()), 1);
}

void TVC1Frame_mem_alarm::BitBtn_canc_mem_alarmClick(TObject*) {
  // The button exists for the live drive with service rights only.
  if (ViewIndex != 0 || !ServiceRights()) return;
  kLine.clearLog();
}

void TVC1Frame_mem_alarm::CheckBox_enable_alarm_saveClick(TObject*) {
  FlagCheckClicked(*this, kAlarmModeFlags.offset, CheckBox_enable_alarm_save, Panel_enable_alarm_save_on_off,
                   kVc1AlarmStoreBit);
}

void TVC1Frame_mem_alarm::LoadPage() {
  ControlBar_mem_alarm->Visible = ViewIndex == 0 && ServiceRights();
  ShowOnOffState(CheckBox_enable_alarm_save, Panel_enable_alarm_save_on_off,
                 PageBit(ImageU16(kAlarmModeFlags.offset), kVc1AlarmStoreBit));
  if (ViewIndex == 0) {
    // A flag left by an earlier reply is dropped before the new request goes out. In the reverse
    // order a quick reply could lose its flag.
    _VC1.Link.LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_ALARM_LOG));
    Vc1ReadAlarmLog();
    // The beat starts again from here, as a request has just been made.
    g_logPace.Restart(GetTickCount());
  }
  uint8_t log[kLogSize];
  CopyImage0Log(log);
  std::memcpy(g_shown, log + 1, kVc1AlarmRingSize);
  RepaintGrid(this);
}

void TVC1Frame_mem_alarm::TextsPage() {
  BitBtn_canc_mem_alarm->Caption = Tx(kAlarmLogCancel);
  GroupBox_lista_alarm->Caption = Tx(kAlarmLogList);
  CheckBox_enable_alarm_save->Caption = Tx(kAlarmLogStore);
  // The number column holds its heading in every language.
  StringGrid_alarm->ColWidths[0] = std::max(20, ScreenTextWidth(*StringGrid_alarm->Font, Tx(kAlarmLogHead[0])) + 4);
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
  // Leaves until the page's beat is due; everything below runs at most once per beat.
  if (!g_logPace.Take(*this, now)) return;
  if (Vc1PageLinkUp()) {
    // The cells are drawn differently with the link up or down, so each change of the link costs
    // one repaint and a steady link costs none.
    if (g_linkDrawn == 0) RepaintGrid(this);
    g_linkDrawn = 1;
    // The queue limit keeps log requests from piling up behind slower traffic: with ten or more
    // waiting, this beat is skipped.
    if (_VC1.Link.LinkMode.load() == 1 && _VC1.Link.QueueCount.load() < kQueueLimit) Vc1ReadAlarmLog();
  } else if (g_linkDrawn == 1) {
    g_linkDrawn = 0;
    RepaintGrid(this);
  }
  // Reading and clearing the flag is one atomic step, so a reply arriving in between is kept for
  // the next beat. The test stands outside the link check, so a reply that came just before the
  // link dropped is still shown.
  if (_VC1.Link.LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_ALARM_LOG)) & VC1_LF1_ALARM_LOG) {
    uint8_t log[kLogSize];
    CopyImage0Log(log);
    // Unchanged entries cause no repaint, which spares the grid a redraw on every reply.
    if (std::memcmp(log + 1, g_shown, kVc1AlarmRingSize) != 0) {
      std::memcpy(g_shown, log + 1, kVc1AlarmRingSize);
      RepaintGrid(this);
    }
  }
}

void TVC1Frame_mem_alarm::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (ViewIndex != 0 || !gate.params) return;
  const uint32_t off = kAlarmModeFlags.offset;
  uint16_t fresh;
  if (!ReadBackU16(off, fresh)) return;
  // Only the store bit is taken from the drive; the rest of the word belongs to other settings.
  // With 0x0020 in the image and 0x0011 read back, the image becomes 0x0030.
  const bool bit = PageBit(fresh, kVc1AlarmStoreBit);
  if (bit == PageBit(ImageU16(off), kVc1AlarmStoreBit)) return;
  SetImageU16(off, PageWithBit(ImageU16(off), kVc1AlarmStoreBit, bit));
  ShowOnOffState(CheckBox_enable_alarm_save, Panel_enable_alarm_save_on_off, bit);
}

namespace VC1Frm_mem_alarm {
// Counts the requests, not the paints: several requests may end in a single paint.
uint32_t Repaints() { return g_repaints; }
}  // namespace VC1Frm_mem_alarm

VC1_PAGE_CALLBACKS(VC1Frm_mem_alarm, g_unit)

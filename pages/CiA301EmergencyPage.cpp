/*
 * Shows the drive's eight emergency entries in a grid and lets the user clear them. The line's
 * page creates the group boxes, then calls AddClearButton and AddAlarmGrid; the load, text and
 * rights methods use both controls, so these calls come first. A refresh copies entries from the
 * read-back copy into the image, and the grid draws each cell from the image through Cell. The
 * timer repaints the grid when the link starts or stops answering.
 */
#include "pages/CiA301EmergencyPage.h"

#include <algorithm>
#include <cstring>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "pages/CiA301ComDataRows.h"

namespace {

const LangText4 kTitle = {{L"CiA301 Allarmi", L"CiA301 Alarms", L"CiA301 Alarmes", L"CiA301 报警"}};
const LangText4 kList = {{L"Lista Allarmi", L"Pre-defined Error Field", L"Champ d'erreur prédéfini", L"预定义错误域"}};
const LangText4 kClear = {{L"Canc. Allarmi", L"Clear Alarms", L"Effacer Alarmes", L"警告删除"}};

constexpr uint32_t kHistoryBytes = 32;  // 8 x u32

}  // namespace

TCiA301EmergencyFrame::TCiA301EmergencyFrame(TComponent* owner, uint8_t view, int width, int height,
                                             const PageLine& page, const CiA301EmergencyLine& line)
    : TPageFrame(owner, view, width, height, page), line_(line) {}

void TCiA301EmergencyFrame::AddClearButton(TAlign align, int width) {
  BitBtn_canc_mem_alarm = new TBitBtn(this);
  // The list group must already exist when this runs.
  BitBtn_canc_mem_alarm->Parent = GroupBox_can_alarm_lis;
  BitBtn_canc_mem_alarm->Align = align;
  BitBtn_canc_mem_alarm->SetBounds(0, 0, width, 30);
  BitBtn_canc_mem_alarm->Font->Name = L"Arial";
  BitBtn_canc_mem_alarm->Font->Height = -13;
  BitBtn_canc_mem_alarm->Font->Style = TFontStyles() << fsBold;
  BitBtn_canc_mem_alarm->OnClick = Bind(this, &TCiA301EmergencyFrame::BitBtn_canc_mem_alarmClick);
}

void TCiA301EmergencyFrame::AddAlarmGrid(std::initializer_list<int> widths) {
  // Nine rows: the heading and eight entries. `widths` must not be empty, since its first value is
  // read below.
  StringGrid_alarm = NewCiA301Grid(this, GroupBox_can_alarm_lis, 9, widths);
  numberWidth_ = *widths.begin();
  DrawCiA301Cells(StringGrid_alarm, this);
}

bool TCiA301EmergencyFrame::OnCiA301Bus() const { return CiA301ComDataBus(ViewControlSource()); }

bool TCiA301EmergencyFrame::ShowsLive() const { return ViewIndex == 0 && LinkFlagTest(0, LF0_LINK_UP); }

CiA301Cell TCiA301EmergencyFrame::Cell(int col, int row) const {
  uint32_t entries[8];
  // Copied out bytewise, so the entries need no alignment in the image.
  std::memcpy(entries, Image() + line_.history, kHistoryBytes);
  return CiA301EmergencyCell(*line_.cia, col, row, entries, ShowsLive());
}

void TCiA301EmergencyFrame::BitBtn_canc_mem_alarmClick(TObject*) {
  if (!Ready() || ViewIndex != 0) return;
  // 1003h.0 := 0 clears the drive's history.
  uint8_t* count = Image() + line_.count;
  *count = 0;
  Send(count);
}

void TCiA301EmergencyFrame::LoadPage() {
  liveShown_ = ShowsLive();
  BitBtn_canc_mem_alarm->Enabled = ViewIndex == 0;
  RepaintGrid();
}

void TCiA301EmergencyFrame::TextsPage() {
  GroupBox_DS301_alarm->Caption = Tx(kTitle);
  GroupBox_can_alarm_lis->Caption = UnicodeString(L"[1003h,1..8] ") + Tx(kList);
  BitBtn_canc_mem_alarm->Caption = Tx(kClear);
  // The number column holds its heading in every language.
  StringGrid_alarm->ColWidths[0] = std::max(numberWidth_, CiA301CellWidth(CiA301HeaderCell(0, nullptr, 0)));
  RepaintGrid();
}

void TCiA301EmergencyFrame::StatePage(uint16_t rights) {
  // The button writes the number of errors; no other bus gives it an
  // address.
  if ((ViewIndex == 0 || line_.rightsInView1) && OnCiA301Bus())
    ApplyEditRightsEdit(OwnLine().image(0) + line_.rights, BitBtn_canc_mem_alarm, rights);
  else
    BitBtn_canc_mem_alarm->Enabled = false;
  RepaintGrid();
}

void TCiA301EmergencyFrame::TimerPage() {
  // Repaints only on a change of state, not on each tick.
  if (ShowsLive() == liveShown_) return;
  liveShown_ = ShowsLive();
  RepaintGrid();
}

void TCiA301EmergencyFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (!gate.linkNormal) return;
  uint8_t* history = Image() + line_.history;
  uint8_t drive[kHistoryBytes];
  // The candidate list is gathered first; an entry with no read-back keeps its shown value. If
  // only the third entry differs, bytes 8 to 11 change, and the whole list is stored with a single
  // repaint.
  for (uint32_t i = 0; i < 8; ++i) {
    const void* rb = ReadBack(history + 4 * i);
    std::memcpy(drive + 4 * i, rb ? rb : history + 4 * i, 4);
  }
  if (std::memcmp(drive, history, kHistoryBytes) == 0) return;
  std::memcpy(history, drive, kHistoryBytes);
  RepaintGrid();
}

void TCiA301EmergencyFrame::ResolveLists() {
  // Other buses give these objects no address, so the list is neither resolved here nor polled in
  // BuildCycle.
  if (OnCiA301Bus()) line_.list->Resolve();
}

void TCiA301EmergencyFrame::BuildCycle(PageRequestCycle& cycle) {
  if (OnCiA301Bus()) cycle.List(*line_.list);
}

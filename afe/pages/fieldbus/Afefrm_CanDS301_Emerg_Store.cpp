/*
 * Shows the drive's error register, its number of stored errors and the eight entries of its error
 * history, and lets view 0 clear that history. The first two are live displays set up in
 * CreateEditors; the entries are copied into the image by PageRefresh. The grid stores no text:
 * Cell composes each cell from the image and the link state when it is drawn. Anything that
 * changes what the cells show must therefore end in RepaintGrid.
 */
#include "afe/pages/fieldbus/Afefrm_CanDS301_Emerg_Store.h"

#include <cstring>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/LinkMessage.h"
#include "pages/PageBlocks.h"

namespace {

using namespace AfeFields;

const LangText4 kTitle = {{L"CiA301 Allarmi", L"CiA301 Alarms", L"CiA301 Alarmes", L"CiA301 报警"}};
const LangText4 kList = {{L"Lista Allarmi", L"Pre-defined Error Field", L"Champ d'erreur prédéfini", L"预定义错误域"}};
const LangText4 kClear = {{L"Canc. Allarmi", L"Clear Alarms", L"Effacer Alarmes", L"警告删除"}};

constexpr uint32_t kHistory = kStoredError1.offset;  // 8 x u32, 1003h.1..8
constexpr uint32_t kHistoryBytes = 32;
// Cell and PageRefresh copy the history as one block of 32 bytes, so the eighth entry has to start
// 7 * 4 = 28 bytes after the first.
static_assert(kStoredError8.offset == kHistory + 28, "the eight entries lie in a row");

// The eight history entries are listed one by one so that PageRefresh can ask ReadBack for each of
// them.
AfeWatchList g_list{AfeImg(kErrorRegister), AfeImg(kPreDefinedErrorField), AfeImg(kStoredError1),
                    AfeImg(kStoredError2),  AfeImg(kStoredError3),         AfeImg(kStoredError4),
                    AfeImg(kStoredError5),  AfeImg(kStoredError6),         AfeImg(kStoredError7),
                    AfeImg(kStoredError8)};

AfePageUnit g_unit{"Afefrm_CanDS301_Emerg_Store", MakePageFrame<TAfeFrame_CanDS301_Emerg_Store>, {&g_list}};

}  // namespace

TAfeFrame_CanDS301_Emerg_Store::TAfeFrame_CanDS301_Emerg_Store(TComponent* owner, uint8_t view)
    : TAfePageFrame(owner, view, 395, 400) {
  GroupBox_DS301_alarm = NewTitleGroup(Panel_frm, 16);
  Panel_can_error_register_str = NewRowPanel(GroupBox_DS301_alarm, 26);
  Panel_can_error_register_dat = NewValuePanel(this, Panel_can_error_register_str, 124);
  GroupBox_can_alarm_lis = NewTitleGroup(GroupBox_DS301_alarm, 14);
  BitBtn_canc_mem_alarm = new TBitBtn(this);
  BitBtn_canc_mem_alarm->Parent = GroupBox_can_alarm_lis;
  BitBtn_canc_mem_alarm->Align = alTop;
  BitBtn_canc_mem_alarm->SetBounds(0, 0, 169, 30);
  BitBtn_canc_mem_alarm->Font->Name = L"Arial";
  BitBtn_canc_mem_alarm->Font->Height = -13;
  BitBtn_canc_mem_alarm->Font->Style = TFontStyles() << fsBold;
  BitBtn_canc_mem_alarm->OnClick = Bind(this, &TAfeFrame_CanDS301_Emerg_Store::BitBtn_canc_mem_alarmClick);
  Panel_can_number_errors_str = NewRowPanel(GroupBox_can_alarm_lis, 26);
  Panel_can_number_errors_dat = NewValuePanel(this, Panel_can_number_errors_str, 124);
  StringGrid_alarm = NewCiA301Grid(this, GroupBox_can_alarm_lis, 9, {20, 101, 227});
  StringGrid_alarm->OnDrawCell = Bind(this, &TAfeFrame_CanDS301_Emerg_Store::StringGrid_alarmDrawCell);
}

void TAfeFrame_CanDS301_Emerg_Store::CreateEditors() {
  AddLiveDisplay(Panel_can_error_register_dat, AfeImg(kErrorRegister), PageShow::Hex);
  AddLiveDisplay(Panel_can_number_errors_dat, AfeImg(kPreDefinedErrorField), PageShow::Unsigned);
}

// The offline view is never live, even with the link up; view 0 follows the link flag.
bool TAfeFrame_CanDS301_Emerg_Store::ShowsLive() const { return ViewIndex == 0 && LinkFlagTest(0, LF0_LINK_UP); }

CiA301Cell TAfeFrame_CanDS301_Emerg_Store::Cell(int col, int row) const {
  // The image is addressed as bytes; copying into this array gives properly aligned 32-bit entries
  // whatever the record's offset.
  uint32_t entries[8];
  std::memcpy(entries, Image() + kHistory, kHistoryBytes);
  return CiA301EmergencyCell(kAfeCiA301Line, col, row, entries, ShowsLive());
}

void TAfeFrame_CanDS301_Emerg_Store::StringGrid_alarmDrawCell(TObject*, int col, int row, const TRect& rect,
                                                              TGridDrawState) {
  DrawCiA301Cell(StringGrid_alarm->Canvas, rect, Cell(col, row));
}

// Invalidate only asks for a repaint; the cells are composed later, in the draw handler, from the
// image as it is then. GridPaints therefore counts requests, not finished paints.
void TAfeFrame_CanDS301_Emerg_Store::RepaintGrid() {
  ++GridPaints;
  StringGrid_alarm->Invalidate();
}

void TAfeFrame_CanDS301_Emerg_Store::BitBtn_canc_mem_alarmClick(TObject*) {
  // Tested again at the click, in addition to the button's enabled state.
  if (!Ready() || ViewIndex != 0) return;
  // 1003h.0 := 0 clears the drive's history.
  uint8_t* count = Image() + kPreDefinedErrorField.offset;
  *count = 0;
  Send(count);
}

void TAfeFrame_CanDS301_Emerg_Store::LoadPage() {
  // Records the state this repaint is made for, so that TimerPage repaints only after a later
  // change.
  liveShown_ = ShowsLive();
  BitBtn_canc_mem_alarm->Enabled = ViewIndex == 0;
  RepaintGrid();
}

void TAfeFrame_CanDS301_Emerg_Store::TextsPage() {
  GroupBox_DS301_alarm->Caption = Tx(kTitle);
  GroupBox_can_alarm_lis->Caption = UnicodeString(L"[1003h,1..8] ") + Tx(kList);
  BitBtn_canc_mem_alarm->Caption = Tx(kClear);
  if (AfeCiA301Bus(ViewControlSource())) {
    ShowParamLabel(Image() + kErrorRegister.offset, Panel_can_error_register_str, ViewIndex);
    ShowParamLabel(Image() + kPreDefinedErrorField.offset, Panel_can_number_errors_str, ViewIndex);
  }
  // The grid has no captions to set, so a change of texts reaches its cells only through a
  // repaint.
  RepaintGrid();
}

// The button has no field of its own and takes its edit rights from the error register's. Without
// a CiA 301 bus, or in the offline view, it is disabled whatever the rights say.
void TAfeFrame_CanDS301_Emerg_Store::StatePage(uint16_t rights) {
  if (ViewIndex == 0 && AfeCiA301Bus(ViewControlSource()))
    ApplyEditRightsEdit(Image() + kErrorRegister.offset, BitBtn_canc_mem_alarm, rights);
  else
    BitBtn_canc_mem_alarm->Enabled = false;
  RepaintGrid();
}

// Catches the link going up or down. PageRefresh cannot do this for a drop, because it returns
// early when the link is not normal, and the cells would keep their live look.
void TAfeFrame_CanDS301_Emerg_Store::TimerPage() {
  if (ShowsLive() == liveShown_) return;
  liveShown_ = ShowsLive();
  RepaintGrid();
}

void TAfeFrame_CanDS301_Emerg_Store::PageRefresh(const PageRefreshGate& gate) {
  // The base refresh runs before the link test, so it takes place on a lost link too.
  TPageFrame::PageRefresh(gate);
  if (!gate.linkNormal) return;
  uint8_t* image = Image();
  uint8_t drive[kHistoryBytes];
  for (uint32_t i = 0; i < 8; ++i) {
    const void* rb = ReadBack(image + kHistory + 4 * i);
    // An entry with no read-back value is filled from the image and so compares equal. If only the
    // third is missing, bytes 8 to 11 keep their present content and the other seven still update.
    std::memcpy(drive + 4 * i, rb ? rb : image + kHistory + 4 * i, 4);
  }
  // One comparison over all 32 bytes gives at most one repaint a round, however many entries
  // changed, and none while the history stands still.
  if (std::memcmp(drive, image + kHistory, kHistoryBytes) == 0) return;
  std::memcpy(image + kHistory, drive, kHistoryBytes);
  RepaintGrid();
}

void TAfeFrame_CanDS301_Emerg_Store::ResolveLists() {
  if (AfeCiA301Bus(ViewControlSource())) g_list.Resolve();
}

// Without a CiA 301 bus nothing is added to the cycle, in step with ResolveLists, which then
// leaves the list unresolved.
void TAfeFrame_CanDS301_Emerg_Store::BuildCycle(PageRequestCycle& cycle) {
  if (AfeCiA301Bus(ViewControlSource())) cycle.List(g_list);
}

namespace Afefrm_CanDS301_Emerg_Store {
PageWatchList& List() { return g_list; }
}  // namespace Afefrm_CanDS301_Emerg_Store

AFE_PAGE_CALLBACKS(Afefrm_CanDS301_Emerg_Store, g_unit)

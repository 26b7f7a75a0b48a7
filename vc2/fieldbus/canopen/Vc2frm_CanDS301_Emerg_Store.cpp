#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_Emerg_Store.h"

#include <cstring>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/LinkMessage.h"

namespace {

const LangText4 kTitle = {{L"CiA301 Allarmi", L"CiA301 Alarms", L"CiA301 Alarmes", L"CiA301 报警"}};
const LangText4 kList = {{L"Lista Allarmi", L"Pre-defined Error Field", L"Champ d'erreur prédéfini", L"预定义错误域"}};
const LangText4 kClear = {{L"Canc. Allarmi", L"Clear Alarms", L"Effacer Alarmes", L"警告删除"}};

constexpr uint32_t kHistory = Vc2Fields::kPreDefinedErrorField_6476.offset;  // 8 x u32, 1003h.1..8
constexpr uint32_t kHistoryBytes = 32;

Vc2WatchList g_list{PageImg(Vc2Fields::kErrorRegister),
                    PageImg(Vc2Fields::kErrorCode),
                    PageImg(Vc2Fields::kNumberOfErrors),
                    PageImg(kHistory, 4),
                    PageImg(kHistory + 4, 4),
                    PageImg(kHistory + 8, 4),
                    PageImg(kHistory + 12, 4),
                    PageImg(kHistory + 16, 4),
                    PageImg(kHistory + 20, 4),
                    PageImg(kHistory + 24, 4),
                    PageImg(kHistory + 28, 4)};

PageUnit g_unit{"Vc2frm_CanDS301_Emerg_Store", MakePageFrame<TVC2Frame_CanDS301_Emerg_Store>, {&g_list}};

}  // namespace

TVC2Frame_CanDS301_Emerg_Store::TVC2Frame_CanDS301_Emerg_Store(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 427, 330, kVc2PageLine) {
  GroupBox_DS301_alarm = NewTitleGroup(Panel_frm, 16, alTop, 110);
  Panel_can_error_register_srt = NewRowPanel(GroupBox_DS301_alarm, 26);
  Panel_can_error_register_dat = Vc2NewValuePanel(this, Panel_can_error_register_srt, 100);
  Panel_can_error_code_srt = NewRowPanel(GroupBox_DS301_alarm, 26);
  Panel_can_error_code_dat = Vc2NewValuePanel(this, Panel_can_error_code_srt, 100);
  Panel_can_number_errors_srt = NewRowPanel(GroupBox_DS301_alarm, 26);
  Panel_can_number_errors_dat = Vc2NewValuePanel(this, Panel_can_number_errors_srt, 100);
  GroupBox_can_alarm_lis = NewTitleGroup(Panel_frm, 14);
  BitBtn_canc_mem_alarm = new TBitBtn(this);
  BitBtn_canc_mem_alarm->Parent = GroupBox_can_alarm_lis;
  BitBtn_canc_mem_alarm->Align = alBottom;
  BitBtn_canc_mem_alarm->SetBounds(0, 0, 120, 30);
  BitBtn_canc_mem_alarm->Font->Name = L"Arial";
  BitBtn_canc_mem_alarm->Font->Height = -13;
  BitBtn_canc_mem_alarm->Font->Style = TFontStyles() << fsBold;
  BitBtn_canc_mem_alarm->OnClick = Bind(this, &TVC2Frame_CanDS301_Emerg_Store::BitBtn_canc_mem_alarmClick);
  StringGrid_alarm = Vc2NewCiA301Grid(this, GroupBox_can_alarm_lis, 9, {30, 110, 250});
  StringGrid_alarm->OnDrawCell = Bind(this, &TVC2Frame_CanDS301_Emerg_Store::StringGrid_alarmDrawCell);
}

void TVC2Frame_CanDS301_Emerg_Store::CreateEditors() {
  AddLiveDisplay(Panel_can_error_register_dat, PageImg(Vc2Fields::kErrorRegister), PageShow::Hex);
  AddLiveDisplay(Panel_can_error_code_dat, PageImg(Vc2Fields::kErrorCode), PageShow::Hex);
  AddLiveDisplay(Panel_can_number_errors_dat, PageImg(Vc2Fields::kNumberOfErrors), PageShow::Unsigned);
}

bool TVC2Frame_CanDS301_Emerg_Store::ShowsLive() const { return ViewIndex == 0 && LinkFlagTest(0, LF0_LINK_UP); }

Vc2CiA301Cell TVC2Frame_CanDS301_Emerg_Store::Cell(int col, int row) const {
  uint32_t entries[8];
  std::memcpy(entries, Image() + kHistory, kHistoryBytes);
  return Vc2EmergencyCell(col, row, entries, ShowsLive());
}

void TVC2Frame_CanDS301_Emerg_Store::StringGrid_alarmDrawCell(TObject*, int col, int row, const TRect& rect,
                                                              TGridDrawState) {
  Vc2DrawCiA301Cell(StringGrid_alarm->Canvas, rect, Cell(col, row));
}

void TVC2Frame_CanDS301_Emerg_Store::RepaintGrid() {
  ++GridPaints;
  StringGrid_alarm->Invalidate();
}

void TVC2Frame_CanDS301_Emerg_Store::BitBtn_canc_mem_alarmClick(TObject*) {
  if (!Ready() || ViewIndex != 0) return;
  // Writing 0 to the number of errors clears the drive's history.
  uint8_t* count = _VC2.DriveImage[0] + Vc2Fields::kNumberOfErrors.offset;
  *count = 0;
  Send(count);
}

void TVC2Frame_CanDS301_Emerg_Store::LoadPage() {
  liveShown_ = ShowsLive();
  BitBtn_canc_mem_alarm->Enabled = ViewIndex == 0;
  RepaintGrid();
}

void TVC2Frame_CanDS301_Emerg_Store::TextsPage() {
  GroupBox_DS301_alarm->Caption = Tx(kTitle);
  GroupBox_can_alarm_lis->Caption = UnicodeString(L"[1003h,1..8] ") + Tx(kList);
  BitBtn_canc_mem_alarm->Caption = Tx(kClear);
  if (Vc2CiA301Bus(ViewControlSource())) {
    ShowParamLabel(Field<uint8_t>(Vc2Fields::kErrorRegister), Panel_can_error_register_srt, ViewIndex);
    ShowParamLabel(Field<uint8_t>(Vc2Fields::kErrorCode), Panel_can_error_code_srt, ViewIndex);
    ShowParamLabel(Field<uint8_t>(Vc2Fields::kNumberOfErrors), Panel_can_number_errors_srt, ViewIndex);
  }
  RepaintGrid();
}

void TVC2Frame_CanDS301_Emerg_Store::StatePage(uint16_t rights) {
  // The button writes the number of errors: its rights decide (no other bus
  // gives it an address).
  if (Vc2CiA301Bus(ViewControlSource()))
    ApplyEditRightsEdit(_VC2.DriveImage[0] + Vc2Fields::kNumberOfErrors.offset, BitBtn_canc_mem_alarm, rights);
  else
    BitBtn_canc_mem_alarm->Enabled = false;
  RepaintGrid();
}

void TVC2Frame_CanDS301_Emerg_Store::TimerPage() {
  if (ShowsLive() != liveShown_) {
    liveShown_ = ShowsLive();
    RepaintGrid();
  }
}

void TVC2Frame_CanDS301_Emerg_Store::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (!gate.linkNormal) return;
  uint8_t drive[kHistoryBytes];
  for (uint32_t i = 0; i < 8; ++i) {
    const void* rb = ReadBack(_VC2.DriveImage[0] + kHistory + 4 * i);
    std::memcpy(drive + 4 * i, rb ? rb : _VC2.DriveImage[0] + kHistory + 4 * i, 4);
  }
  if (std::memcmp(drive, _VC2.DriveImage[0] + kHistory, kHistoryBytes) == 0) return;
  std::memcpy(_VC2.DriveImage[0] + kHistory, drive, kHistoryBytes);
  RepaintGrid();
}

void TVC2Frame_CanDS301_Emerg_Store::ResolveLists() {
  if (Vc2CiA301Bus(ViewControlSource())) g_list.Resolve();
}

void TVC2Frame_CanDS301_Emerg_Store::BuildCycle(PageRequestCycle& cycle) {
  if (Vc2CiA301Bus(ViewControlSource())) cycle.List(g_list);
}

namespace Vc2frm_CanDS301_Emerg_Store {
PageWatchList& List() { return g_list; }
}  // namespace Vc2frm_CanDS301_Emerg_Store

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS301_Emerg_Store, g_unit)

/*
 * Shows the drive's error register, its error count and eight 4-byte error entries, all kept in
 * the page image. The watch list g_list asks the drive for these fields, PageRefresh copies
 * changed answers into the image, and the grid is then repainted, with Cell building each text
 * from the image as it is drawn. The clear button goes the other way: it stores zero in the
 * image's count and sends that field. Only view 0 shows the drive's values and can send; the other
 * views show placeholders and keep the button disabled. Requests are built only while CANopen is
 * the bus in control.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_Emerg_Store.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"
#include "pages/PageBlocks.h"
#include "vc1/main/logic/Vc1RemoteRules.h"
#include "vc1/model/Vc1CanOpen.h"

#include "pages/Cia301Texts.h"

namespace {

const LangText4 kTitle = cia301text::kCiA301Alarms;
const LangText4 kList = {{L"Lista Allarmi", L"Pre-defined Error Field", L"Liste des alarmes", L"报警列表"}};
const LangText4 kClear = {{L"Canc. Allarmi", L"Clear Alarms", L"Effacer Alarmes", L"警告删除"}};

constexpr uint32_t kEntries = vc1can::ErrorField;  // 1003h.1..8, u32 each

// A negative index means that the code names no alarm and gives an empty string. The test must
// come before the cast, since -1 as unsigned would be a huge index.
UnicodeString Vc1AlarmOfCode(uint32_t code) {
  const int16_t alarm = Vc1EmcyCodeIndex(code);
  return alarm < 0 ? UnicodeString() : UnicodeString(Vc1AlarmName(static_cast<unsigned>(alarm), UiLang()));
}

// Each entry is watched on its own, at the same addresses PageRefresh hands to ReadBack. Entry 1
// lies at kEntries + 0 and entry 8 at kEntries + 28, 32 bytes in all, which is the block Cell
// copies.
Vc1WatchList g_list{Vc1Img(Vc1Fields::kErrorRegister), Vc1Img(Vc1Fields::kErrorCount), PageImg(kEntries, 4),
                    PageImg(kEntries + 4, 4),           PageImg(kEntries + 8, 4),        PageImg(kEntries + 12, 4),
                    PageImg(kEntries + 16, 4),          PageImg(kEntries + 20, 4),       PageImg(kEntries + 24, 4),
                    PageImg(kEntries + 28, 4)};

Vc1PageUnit g_unit{"VC1Frm_CanDS301_Emerg_Store", MakePageFrame<TVC1Frame_CanDS301_Emerg_Store>, {&g_list}};

bool CanOpenControl() { return kVc1PageLine.bus() == kBusCanOpen; }
bool LinkFlag() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }

}  // namespace

// constinit has the object built at compile time, so static initialisers in other files can use it
// whatever their order. The extern declaration in the header gives this const object external
// linkage.
constinit const CiA301Line kVc1CiA301Line{&Vc1AlarmOfCode, L"---", nullptr};

TVC1Frame_CanDS301_Emerg_Store::TVC1Frame_CanDS301_Emerg_Store(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, 427, 330) {
  GroupBox_DS301_alarm = NewTitleGroup(Panel_frm, 16);
  Panel_can_error_register_str = FieldbusValueRow(*this, GroupBox_DS301_alarm, 26, Panel_can_error_register_dat, 90);
  Panel_can_number_errors_str = FieldbusValueRow(*this, GroupBox_DS301_alarm, 26, Panel_can_number_errors_dat, 90);
  GroupBox_can_alarm_lis = NewTitleGroup(GroupBox_DS301_alarm, 13);
  ControlBar_mem_alarm = NewRowPanel(GroupBox_can_alarm_lis, 32);
  ControlBar_mem_alarm->Align = alBottom;
  // The button keeps off the group's frame at its left and bottom.
  ControlBar_mem_alarm->Padding->Left = 2;
  ControlBar_mem_alarm->Padding->Bottom = 2;
  BitBtn_canc_mem_alarm = new TBitBtn(this);
  BitBtn_canc_mem_alarm->Parent = ControlBar_mem_alarm;
  BitBtn_canc_mem_alarm->Align = alLeft;
  BitBtn_canc_mem_alarm->Width = 110;
  // This text stands only until TextsPage replaces it with the one for the language in use.
  BitBtn_canc_mem_alarm->Caption = L"Canc. Mem Alarm";
  BitBtn_canc_mem_alarm->OnClick = Bind(this, &TVC1Frame_CanDS301_Emerg_Store::BitBtn_canc_mem_alarmClick);
  StringGrid_alarm = NewCiA301Grid(this, GroupBox_can_alarm_lis, 9, {30, 100, 250});
  StringGrid_alarm->DefaultRowHeight = 20;
  // The grid takes its cells from this frame while it draws, so a change to the image stays unseen
  // until RepaintGrid is called.
  DrawCiA301Cells(StringGrid_alarm, this);
}

// The image is a plain byte buffer, so the entries are copied into an aligned array and not read
// through a cast pointer. Nothing is cached: the link flag is read again for each cell, and views
// other than 0 never count as linked.
CiA301Cell TVC1Frame_CanDS301_Emerg_Store::Cell(int col, int row) const {
  uint32_t entries[8];
  std::memcpy(entries, Image() + kEntries, sizeof entries);
  return CiA301EmergencyCell(kVc1CiA301Line, col, row, entries, ViewIndex == 0 && LinkFlag());
}

void TVC1Frame_CanDS301_Emerg_Store::LoadPage() {
  RepaintGrid();
  if (ViewIndex != 0) {
    Panel_can_error_register_dat->Caption = kPageNoValue;
    Panel_can_number_errors_dat->Caption = kPageNoValue;
    BitBtn_canc_mem_alarm->Enabled = false;
    return;
  }
  Panel_can_error_register_dat->Caption = HexCaption(*Field<uint8_t>(Vc1Fields::kErrorRegister), 2);
  // The uint8_t is promoted to int here, so a count of 3 gives the text "3" and not a character.
  Panel_can_number_errors_dat->Caption = std::to_wstring(*Field<uint8_t>(Vc1Fields::kErrorCount));
}

void TVC1Frame_CanDS301_Emerg_Store::TextsPage() {
  GroupBox_DS301_alarm->Caption = Tx(kTitle);
  GroupBox_can_alarm_lis->Caption = UnicodeString(L"[1003h,1..8] ") + Tx(kList);
  BitBtn_canc_mem_alarm->Caption = Tx(kClear);
  if (CanOpenControl()) {
    ShowParamLabel(Field<uint8_t>(Vc1Fields::kErrorRegister), Panel_can_error_register_str, ViewIndex);
    ShowParamLabel(Field<uint8_t>(Vc1Fields::kErrorCount), Panel_can_number_errors_str, ViewIndex);
  }
}

// The repaint comes first, for every view, because the cells depend on the link flag at the time
// they are drawn. The rights decide about the button in view 0 only.
void TVC1Frame_CanDS301_Emerg_Store::StatePage(uint16_t rights) {
  RepaintGrid();
  if (ViewIndex != 0) {
    BitBtn_canc_mem_alarm->Enabled = false;
    return;
  }
  ApplyEditRightsEdit(Field<uint8_t>(Vc1Fields::kErrorRegister), BitBtn_canc_mem_alarm, rights);
}

void TVC1Frame_CanDS301_Emerg_Store::BitBtn_canc_mem_alarmClick(TObject*) {
  if (!Ready() || ViewIndex != 0) return;
  // Zero errors asks the drive to clear its history.
  uint8_t* count = Field<uint8_t>(Vc1Fields::kErrorCount);
  *count = 0;
  Send(count);
}

// The first pass only looks for a difference and the second copies, so any number of moved entries
// costs one repaint. If codes A, B become N, A, B, three entries differ and the grid is repainted
// once. An entry with no read-back (null) is no change and keeps its old value.
void TVC1Frame_CanDS301_Emerg_Store::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) return;
  uint8_t* entries = Image() + kEntries;
  bool changed = false;
  for (uint32_t i = 0; i < 8; ++i) {
    const void* rb = ReadBack(entries + 4 * i);
    changed = changed || (rb && std::memcmp(rb, entries + 4 * i, 4) != 0);
  }
  if (changed) {
    // All eight at once: the list moves as a whole when the drive adds one.
    for (uint32_t i = 0; i < 8; ++i)
      if (const void* rb = ReadBack(entries + 4 * i)) std::memcpy(entries + 4 * i, rb, 4);
    RepaintGrid();
  }
  uint8_t* count = Field<uint8_t>(Vc1Fields::kErrorCount);
  SyncShowUnsigned(count, ReadBack(count), Panel_can_number_errors_dat, 1);
  uint8_t* reg = Field<uint8_t>(Vc1Fields::kErrorRegister);
  SyncShowHex(reg, ReadBack(reg), Panel_can_error_register_dat, 1);
}

// This has the same condition as BuildCycle, so the list that is put into the cycle is one that is
// resolved under the same bus.
void TVC1Frame_CanDS301_Emerg_Store::ResolveLists() {
  if (CanOpenControl()) g_list.Resolve();
}

void TVC1Frame_CanDS301_Emerg_Store::BuildCycle(PageRequestCycle& cycle) {
  if (CanOpenControl()) cycle.List(g_list);
}

namespace VC1Frm_CanDS301_Emerg_Store {
PageWatchList& List() { return g_list; }
}  // namespace VC1Frm_CanDS301_Emerg_Store

VC1_PAGE_CALLBACKS(VC1Frm_CanDS301_Emerg_Store, g_unit)

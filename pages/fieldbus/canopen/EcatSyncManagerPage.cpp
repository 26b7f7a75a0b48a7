/*
 * Presents four sync managers as tabs of fifteen rows, all derived from six live registers per
 * manager. Two tables indexed by row drive the layout: kRowGroup picks the group box in the
 * constructor, and kRowTexts supplies the address offset and caption in TextsPage. ShowValues
 * turns the registers into numbers and bit texts, while ShowOffline puts the placeholder in their
 * place. Shown reports the fields of all four managers, but BuildCycle requests just the list of
 * the active tab. A new row needs matching entries in the Row enum, both tables and ShowValues.
 */
#include "pages/fieldbus/canopen/EcatSyncManagerPage.h"

#include <string>

#include "pages/CiA301Cells.h"
#include "pages/FieldBusParts.h"
#include "pages/fieldbus/logic/EcatDecode.h"

namespace {

using Frame = TEcatSyncManagerFrame;

}  // namespace

// The mask wraps n into 0..3. The six items keep the order of the line's registers: address,
// length, control, status, activate, PDI control. ShowValues relies on the same positions.
PageWatchList EcatSyncManagerList(const EcatSyncManagerLine& line, unsigned n) {
  const DictLiveField* r = line.regs[n & 3u];
  return PageWatchList(*line.page,
                       {PageLive(r[0]), PageLive(r[1]), PageLive(r[2]), PageLive(r[3]), PageLive(r[4]), PageLive(r[5])});
}

namespace {

const LangText4 kGroup = {{L"Sync manager", L"Sync manager", L"Sync manager", L"同步管理器"}};
const LangText4 kTabs[4] = {{{L"Mbox write", L"Mbox write", L"Mbox write", L"邮箱写"}},
                            {{L"Mbox read", L"Mbox read", L"Mbox read", L"邮箱读"}},
                            {{L"PD write", L"PD write", L"PD write", L"过程数据写"}},
                            {{L"PD read", L"PD read", L"PD read", L"过程数据读"}}};
// Indexed by the group numbers that kRowGroup assigns to the rows, so reordering these titles
// means reordering that table and the heights in the constructor too.
const LangText4 kGroups[4] = {
    {{L"Indirizzo/Lunghezza", L"Address/Lenght", L"Adresse/Longueur", L"地址/长度"}},
    {{L"Registro controllo", L"Control register", L"Registre de contrôle", L"控制寄存器"}},
    {{L"Attivazione SyncManager", L"Activate SyncManager", L"Activation SyncManager", L"SyncManager 激活"}},
    {{L"PDI Control SyncManager", L"PDI Control SyncManager", L"Contrôle PDI SyncManager", L"SyncManager PDI 控制"}}};
// Per row: register offset in the block, the bracket after it, the name.
struct RowText {
  // Byte offset inside the manager's block of eight. Rows that decode bits of one register repeat
  // its offset, as the six control rows do with 4.
  unsigned reg;
  const wchar_t* part;
  LangText4 name;
};
// The entries must stand in the order of the Row enum: TextsPage walks them by number, while
// ShowValues addresses the value panels by enum name. A swapped pair would put a value beside the
// wrong caption.
const RowText kRowTexts[Frame::kRows] = {
    {0, L"[Reg] ", {{L"Indirizzo", L"Address", L"Adresse", L"地址"}}},
    {2, L"[Reg] ", {{L"Lunghezza", L"Lenght", L"Longueur", L"长度"}}},
    {4, L"[Reg] ", {{L"Registro controllo", L"Control register", L"Registre de contrôle", L"控制寄存器"}}},
    {4, L"[Bit1:0] ", {{L"Modo operativo", L"Operation mode", L"Mode de fonctionnement", L"操作模式"}}},
    {4, L"[Bit3:2] ", {{L"Direzione", L"Direction", L"Direction", L"方向"}}},
    {4,
     L"[Bit4] ",
     {{L"Interrupt ECAT Event Request Reg", L"Interrupt ECAT Event Request Reg", L"Interrupt ECAT Event Request Reg",
       L"ECAT 事件请求中断"}}},
    {4,
     L"[Bit5] ",
     {{L"Interrupt PDI Event Request Reg", L"Interrupt PDI Event Request Reg", L"Interrupt PDI Event Request Reg",
       L"PDI 事件请求中断"}}},
    {4,
     L"[Bit6] ",
     {{L"Watchdog Trigger Abilita", L"Watchdog Trigger Enable", L"Watchdog Trigger Enable", L"看门狗触发使能"}}},
    {5, L"[Reg] ", {{L"Registro Stato", L"Status Register", L"Registre d'état", L"状态寄存器"}}},
    {6,
     L"[Reg] ",
     {{L"Attivazione SyncManager", L"Activate SyncManager", L"Activation SyncManager", L"SyncManager 激活"}}},
    {6,
     L"[Bit0] ",
     {{L"SyncManager Abilita/Disabilita", L"SyncManager Enable/Disable", L"SyncManager Enable/Disable",
       L"SyncManager 使能/禁止"}}},
    {6, L"[Bit1] ", {{L"Richiesta Ripetizione", L"Repeat Request", L"Repeat Request", L"重复请求"}}},
    {7,
     L"[Reg] ",
     {{L"PDI Control SyncManager", L"PDI Control SyncManager", L"Contrôle PDI SyncManager", L"SyncManager PDI 控制"}}},
    {7,
     L"[Bit0] ",
     {{L"Disattivazione SyncManager", L"Deactivate SyncManager", L"Deactivate SyncManager", L"SyncManager 停用"}}},
    {7, L"[Bit1] ", {{L"Ripeti Ack", L"Repeat Ack", L"Repeat Ack", L"重复确认"}}}};
// The group box of each row.
constexpr unsigned kRowGroup[Frame::kRows] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3};

// The star takes the minimum width from digits, so Hex(0x26, 4) gives "0026h". A wider value is
// not cut: eight digits, the h and the terminator still fit the 16 characters.
UnicodeString Hex(uint32_t v, int digits) {
  wchar_t b[16];
  swprintf(b, 16, L"%0*Xh", digits, v);
  return UnicodeString(b);
}
UnicodeString Dec(uint32_t v) { return UnicodeString(std::to_wstring(v).c_str()); }

}  // namespace

TEcatSyncManagerFrame::TEcatSyncManagerFrame(TComponent* owner, uint8_t view,
                                                       const EcatSyncManagerLine& line)
    : TEcatRegisterFrame(owner, view, line.width, line.height, *line.page), sm_(line) {
  GroupBox_SyncManager = NewTitleGroup(Panel_frm, 16);
  PageControl_SM = new TPageControl(this);
  PageControl_SM->Parent = GroupBox_SyncManager;
  PageControl_SM->Align = alClient;
  for (unsigned n = 0; n < kSyncManagers; ++n) {
    TTabSheet* t = NewTabSheet(PageControl_SM);
    TabSheet_SM[n] = t;
    // Each group holds its rows (24 pixels each) below its title.
    const int heights[4] = {68, 190, 92, 92};
    // The heights leave room for the rows plus the title: two rows need 48 of 68, seven need 168
    // of 190, three need 72 of 92. The last group is aligned to the client area and takes whatever
    // height remains.
    for (unsigned g = 0; g < 4; ++g) GroupBox_SM[n][g] = NewTitleGroup(t, 13, g == 3 ? alClient : alTop, heights[g]);
    for (unsigned r = 0; r < kRows; ++r) {
      // The call returns the caption panel and hands back the value panel through Panel_dat, so
      // both arrays are filled for every row before the texts or values are written.
      Panel_str[n][r] = FieldbusValueRow(*this, GroupBox_SM[n][kRowGroup[r]], 24, Panel_dat[n][r], 120);
    }
  }
  PageControl_SM->ActivePageIndex = 0;
}

// Flattens the registers manager by manager into 24 fields, including those of the tabs that are
// not being polled.
std::vector<DictLiveField> TEcatSyncManagerFrame::Shown() const {
  std::vector<DictLiveField> out;
  for (const auto& regs : sm_.regs) out.insert(out.end(), std::begin(regs), std::end(regs));
  return out;
}

void TEcatSyncManagerFrame::ShowValues() {
  const uint8_t lang = static_cast<uint8_t>(UiLang());
  for (unsigned n = 0; n < kSyncManagers; ++n) {
    TPanel* const* p = Panel_dat[n];
    // Each of these three registers feeds several rows. Reading it once per pass keeps the
    // hexadecimal row and its decoded bits in agreement even if the live value changes meanwhile.
    const uint32_t control = LiveUnsigned(sm_.regs[n][2]);
    const uint32_t activate = LiveUnsigned(sm_.regs[n][4]);
    const uint32_t pdi = LiveUnsigned(sm_.regs[n][5]);
    SetCaptionIfChanged(p[kAddress], Hex(LiveUnsigned(sm_.regs[n][0]), 4));
    SetCaptionIfChanged(p[kLength], Dec(LiveUnsigned(sm_.regs[n][1])));
    SetCaptionIfChanged(p[kControl], Hex(control, 2));
    // The casts pass on the low eight bits. A control value of 64h, for example, has bits 1:0 at
    // 0, bits 3:2 at 1, bit 4 clear and bits 5 and 6 set.
    SetCaptionIfChanged(p[kOperationMode], SmOperationModeText(static_cast<uint8_t>(control), lang));
    SetCaptionIfChanged(p[kDirection], SmDirectionText(static_cast<uint8_t>(control), lang));
    SetCaptionIfChanged(p[kBit4], EcatBitText(control, 4));
    SetCaptionIfChanged(p[kBit5], EcatBitText(control, 5));
    SetCaptionIfChanged(p[kBit6], EcatBitText(control, 6));
    // Status sits at index 3, between control and activate, although its row comes after all the
    // control bits.
    SetCaptionIfChanged(p[kStatus], Hex(LiveUnsigned(sm_.regs[n][3]), 2));
    SetCaptionIfChanged(p[kActivate], Hex(activate, 2));
    SetCaptionIfChanged(p[kEnable], EcatBitText(activate, 0));
    SetCaptionIfChanged(p[kRepeatRequest], EcatBitText(activate, 1));
    SetCaptionIfChanged(p[kPdiControl], Hex(pdi, 2));
    SetCaptionIfChanged(p[kDeactivate], EcatBitText(pdi, 0));
    SetCaptionIfChanged(p[kRepeatAck], EcatBitText(pdi, 1));
  }
}

void TEcatSyncManagerFrame::ShowOffline() {
  for (auto& row : Panel_dat)
    for (TPanel* p : row) SetCaptionIfChanged(p, kPageNoValue);
}

void TEcatSyncManagerFrame::TextsPage() {
  GroupBox_SyncManager->Caption = Tx(kGroup);
  for (unsigned n = 0; n < kSyncManagers; ++n) {
    TabSheet_SM[n]->Caption = Tx(kTabs[n]);
    for (unsigned g = 0; g < 4; ++g) GroupBox_SM[n][g]->Caption = Tx(kGroups[g]);
    for (unsigned r = 0; r < kRows; ++r) {
      wchar_t reg[16];
      // The address is the block base plus eight bytes per manager plus the row's offset: manager
      // 2 with offset 6 gives 0800h + 10h + 6, shown as "[0816h]".
      swprintf(reg, 16, L"[%04Xh]", 0x0800u + 8u * n + kRowTexts[r].reg);
      Panel_str[n][r]->Caption = UnicodeString(reg) + kRowTexts[r].part + Tx(kRowTexts[r].name);
    }
  }
  // The operation mode and direction texts depend on the language, so a language change has to
  // rewrite the values as well as the captions.
  if (ViewIndex == 0) ShowValues();
}

// Resolves the lists of all tabs, not just the active one, so that BuildCycle can switch to
// another tab's list without a further step.
void TEcatSyncManagerFrame::ResolveLists() {
  for (PageWatchList* l : Unit()->Lists()) l->Resolve();
}

void TEcatSyncManagerFrame::BuildCycle(PageRequestCycle& cycle) {
  // Only the sync manager of the shown tab; the others keep their values.
  const int tab = PageControl_SM->ActivePageIndex;
  // An index outside 0..3, such as -1 for no active page, falls back to the first list. The unit's
  // lists must be stored in sync manager order.
  cycle.List(*Unit()->Lists()[tab >= 0 && tab < 4 ? tab : 0]);
}


/*
 * Builds and runs the page that chooses how the drive is commanded and sets up its Modbus and
 * CANopen links. The constructor lays out the controls, LoadPage and TextsPage fill them from the
 * image, and StatePage applies the edit rights. The change handlers write to the image, and a
 * change made in view 0, the live drive, also goes out to the drive. In that view the timer
 * follows the rotary selector as well, through a byte of the link results. The last selector byte
 * shown and the request pace are kept at file level, not in the frame.
 */
#include "vc1/pages/VC1Frm_field_bus.h"

#include <mutex>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/serial/sercom.h"
#include "pages/FieldBusParts.h"
#include "pages/PageBlocks.h"
#include "platform/sys/Tick.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/Vc1PageFrameHooks.h"
#include "vc1/pages/Vc1PageParts.h"

#include "pages/ParameterTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

using namespace Vc1Fields;

const LangText4 kFieldBus = treetext::kFieldBus;
const LangText4 kMode = paramtext::kModeAddressBitRate;
const LangText4 kBitRate = paramtext::kBitRate;
const LangText4 kMemory = paramtext::kMemory;
const LangText4 kSelector = {{L"Selettore", L"Selector", L"Sélecteur", L"选择器"}};
const LangText4 kTimeoutAlarm = {{L"Allarme Timeout", L"Timeout Alarm", L"Alarme délai", L"超时报警"}};
const LangText4 kTimeout = {{L"Timeout", L"Timeout", L"Délai", L"超时"}};
const LangText4 kTimeoutEnable = {{L"Abilita Timeout", L"Timeout Enable", L"Activer délai", L"启用超时"}};
const LangText4 kFromSelector = {{L"Da selettore", L"From selector", L"Du sélecteur", L"来自选择器"}};
const LangText4 kFromMemory = paramtext::kFromMemory;
const LangText4 kParities[3] = {{{L"No-Parità", L"No-Parity", L"Sans parité", L"无校验"}},
                                {{L"Dispari", L"Odd", L"Impair", L"奇校验"}},
                                {{L"Pari", L"Even", L"Pair", L"偶校验"}}};
// The position in this list is the control type stored in the image. ShowBusVisibility relies on
// the same numbers: 0 has no bus tab, 1 opens Modbus and 2 opens CanOpen.
const LangText4 kBusTypes[3] = {
    {{L"Controllo Input/OutPut", L"Remote Input/OutPut", L"Contrôle Entrée/Sortie", L"输入/输出控制"}},
    {{L"Controllo Remoto MODBUS", L"MODBUS Remote Control", L"Contrôle à distance MODBUS", L"MODBUS 远程控制"}},
    {{L"Controllo Remoto CanOpen", L"CanOpen Remote Control", L"Contrôle à distance CanOpen", L"CanOpen 远程控制"}}};
// The image stores the position in these lists, not the rate itself: a Modbus word of 3 shows
// 38400 and a CANopen word of 6 shows 500. Moving an entry would change the meaning of values
// already stored in a drive.
const wchar_t* const kModbusRates[6] = {L"9600", L"14400", L"19200", L"38400", L"57600", L"115200"};
const wchar_t* const kCanRates[9] = {L"10", L"20", L"50", L"100", L"125", L"250", L"500", L"800", L"1000"};
// Four entries each, because a two-bit index reads them without a further range check.
constexpr unsigned kSelectorModbus[4] = {9600, 19200, 38400, 57600};
constexpr unsigned kSelectorCan[4] = {250, 500, 800, 1000};

// Bit numbers within the kCommFlags word. A word of 5 (binary 101) means address and bit rate from
// memory, Modbus time-out alarm off and CANopen time-out alarm on.
constexpr unsigned kFromMemoryBit = 0, kMdbTimeoutBit = 1, kCanTimeoutBit = 2;
constexpr unsigned kQueueLimit = 10;  // no selector request while this many wait
constexpr uint32_t kSelectorInterval = 100;
const TColor kGreen = static_cast<TColor>(0x008000);
const TColor kGrey = static_cast<TColor>(0x808080);

Vc1PageUnit g_unit{"VC1Frm_field_bus", MakePageFrame<TVC1Frame_field_bus>};

// The selector byte last put on the page. LoadPage and TimerPage set it together with the
// captions, and only for view 0, so a difference from the received byte means that the captions
// are out of date.
uint8_t g_shownSelector = 0;
PagePace g_selectorPace{kSelectorInterval};

// Copies the byte under ImageLock and lets the lock go on return, so the lock is not held while
// the callers update controls.
uint8_t SelectorByte() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Link.Results.Block7;
}

// Clearing the list also drops the selection, so the index is set again after the refill. An index
// of n or more selects nothing: a stored value of 7 in a list of 6 leaves the box empty.
void FillItems(TComboBox* combo, const wchar_t* const* items, int n, int index) {
  combo->Items->Clear();
  for (int i = 0; i < n; ++i) combo->Items->Add(items[i]);
  combo->ItemIndex = index < n ? index : -1;
}
// The same for translated items. The texts are looked up while filling, so the list has to be
// filled again when the language changes.
void FillItems(TComboBox* combo, const LangText4* items, int n, int index) {
  combo->Items->Clear();
  for (int i = 0; i < n; ++i) combo->Items->Add(Tx(items[i]));
  combo->ItemIndex = index < n ? index : -1;
}

// The owner deletes the group in the usual VCL way, so callers keep a plain pointer and must not
// delete it themselves.
TGroupBox* Group(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  auto* g = new TGroupBox(owner);
  g->Parent = parent;
  g->SetBounds(left, top, width, height);
  g->Font->Name = L"Arial";
  g->Font->Height = -13;
  return g;
}

TPanel* TextPanel(TComponent* owner, TWinControl* parent, int left, int top, int width) {
  return NewPlainPanel(owner, parent, left, top, width, 22);
}

// The selector group of a bus tab: its address and bit-rate rows, each a
// caption and the value the switches give.
TGroupBox* SelectorGroup(TComponent* owner, TWinControl* tab, int top, TPanel*& address, TPanel*& addressValue,
                         TPanel*& bitRate, TPanel*& bitRateValue) {
  TGroupBox* g = Group(owner, tab, 4, top, 400, 62);
  address = TextPanel(owner, g, 8, 16, 200);
  addressValue = TextPanel(owner, g, 300, 16, 80);
  bitRate = TextPanel(owner, g, 8, 38, 200);
  bitRateValue = TextPanel(owner, g, 300, 38, 80);
  return g;
}

// Shows which source of address and bit rate is in force: bold green for the active one, plain
// grey for the other. StatePage passes opposite conditions for memory and selector, so at most one
// of the two groups on a tab is highlighted.
void StyleGroup(TGroupBox* g, bool active) {
  g->Font->Color = active ? kGreen : kGrey;
  g->Font->Style = active ? (TFontStyles() << fsBold) : TFontStyles();
}

}  // namespace

// For a selector byte of 0x25 the low four bits give address 5 and bits 4 and 5 give index 2,
// which is 38400 bit/s on Modbus and 800 kbit/s on CANopen. Bits 6 and 7 are ignored.
unsigned Vc1SelectorAddress(uint8_t selector) { return selector & 0x0F; }
unsigned Vc1SelectorModbusBitRate(uint8_t selector) { return kSelectorModbus[(selector >> 4) & 0x03]; }
unsigned Vc1SelectorCanBitRate(uint8_t selector) { return kSelectorCan[(selector >> 4) & 0x03]; }

TVC1Frame_field_bus::TVC1Frame_field_bus(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 440, 400) {
  GroupBox_bus_campo = NewTitleGroup(Panel_frm, 16);
  TPanel* none = nullptr;
  Panel_bus_control_type = NewComboRow(GroupBox_bus_campo, 6, 420, 28, 220, 1, ComboBox_bus_control_type, none);
  // NewComboRow hands back one more control through its last argument. The page keeps no use for
  // it, so it is hidden at once and the pointer serves again for the next row.
  none->Visible = false;
  Panel_bus_control_type->Top = 22;
  Panel_mode_addr_bit_rate = NewComboRow(GroupBox_bus_campo, 6, 420, 28, 150, 1, ComboBox_mode_addr_bit_rate, none);
  none->Visible = false;
  Panel_mode_addr_bit_rate->Top = 54;

  PageControl_filed_bus = new TPageControl(this);
  PageControl_filed_bus->Parent = GroupBox_bus_campo;
  PageControl_filed_bus->SetBounds(6, 88, 420, 300);
  TabSheet_ModBus = NewTabSheet(PageControl_filed_bus);
  TabSheet_ModBus->Caption = L"Modbus";
  TabSheet_CanOpen = NewTabSheet(PageControl_filed_bus);
  TabSheet_CanOpen->Caption = L"CanOpen";

  // Modbus tab.
  Panel_modbus_parity = NewComboRow(TabSheet_ModBus, 4, 400, 28, 150, 1, ComboBox_modbus_parity, none);
  none->Visible = false;
  Panel_modbus_parity->Top = 4;
  // The groups of this tab are stacked by fixed numbers: selector 36 to 98, memory 100 to 172,
  // time-out 174 to 258. Making one taller means moving those below it.
  GroupBox_mdb_selettore = SelectorGroup(this, TabSheet_ModBus, 36, Panel_mdb_addr_selector, Panel_mdb_addr_selector_dat,
                                         Panel_mdb_bit_rate_selector, Panel_mdb_bit_rate_selector_dat);
  GroupBox_mdb_memoria = Group(this, TabSheet_ModBus, 4, 100, 400, 72);
  FlowPanel_mdb_addr_mem = NewFieldPanelAt(*this, GroupBox_mdb_memoria, 6, 16, 388, 30);
  Panel_modbus_bit_rate = NewComboRow(GroupBox_mdb_memoria, 6, 388, 24, 100, 1, ComboBox_modbus_bit_rate, none);
  none->Visible = false;
  Panel_modbus_bit_rate->Top = 46;
  NewTimeoutGroup(TabSheet_ModBus, 174, GroupBox_mdb_alarm_timeout, FlowPanel_mdb_timeout, CheckBox_mdb_timeout_enable,
                  Panel_mdb_timeout_enable_on_off);

  // CANopen tab.
  GroupBox_can_memoria = Group(this, TabSheet_CanOpen, 4, 4, 400, 72);
  FlowPanel_canbus_node_id = NewFieldPanelAt(*this, GroupBox_can_memoria, 6, 16, 388, 30);
  Panel_canopen_bit_rate = NewComboRow(GroupBox_can_memoria, 6, 388, 24, 100, 1, ComboBox_canopen_bit_rate, none);
  none->Visible = false;
  Panel_canopen_bit_rate->Top = 46;
  GroupBox_can_selettore = SelectorGroup(this, TabSheet_CanOpen, 80, Panel_can_addr_selector, Panel_can_addr_selector_dat,
                                         Panel_can_bit_rate_selector, Panel_can_bit_rate_selector_dat);
  NewTimeoutGroup(TabSheet_CanOpen, 146, GroupBox_can_alarm_timeout, FlowPanel_can_timeout, CheckBox_can_timeout_enable,
                  Panel_can_timeout_enable_on_off);

  // The handlers are bound last, when the controls they touch exist. A change of mode, for
  // instance, ends in StatePage, which goes through the controls of both tabs.
  ComboBox_bus_control_type->OnChange = Bind(this, &TVC1Frame_field_bus::ComboBox_bus_control_typeChange);
  ComboBox_mode_addr_bit_rate->OnChange = Bind(this, &TVC1Frame_field_bus::ComboBox_mode_addr_bit_rateChange);
  ComboBox_modbus_parity->OnChange = Bind(this, &TVC1Frame_field_bus::ComboBox_modbus_parityChange);
  ComboBox_modbus_bit_rate->OnChange = Bind(this, &TVC1Frame_field_bus::ComboBox_modbus_bit_rateChange);
  ComboBox_canopen_bit_rate->OnChange = Bind(this, &TVC1Frame_field_bus::ComboBox_canopen_bit_rateChange);
  CheckBox_mdb_timeout_enable->OnClick = Bind(this, &TVC1Frame_field_bus::CheckBox_mdb_timeout_enableClick);
  CheckBox_can_timeout_enable->OnClick = Bind(this, &TVC1Frame_field_bus::CheckBox_can_timeout_enableClick);
}

// Hands the new controls back through references, so both tabs get the same layout while each
// keeps its own members. The time row is only a panel here; CreateEditors puts the number editor
// into it later.
void TVC1Frame_field_bus::NewTimeoutGroup(TWinControl* tab, int top, TGroupBox*& group, TFlowPanel*& row,
                                          TCheckBox*& box, TPanel*& onOff) {
  group = Group(this, tab, 4, top, 400, 84);
  row = NewFieldPanelAt(*this, group, 6, 16, 388, 30);
  box = new TCheckBox(this);
  box->Parent = group;
  box->SetBounds(8, 52, 240, 18);
  onOff = TextPanel(this, group, 300, 50, 40);
}

// The order of these calls matters: StatePage reaches the editors by position (0 Modbus address, 1
// Modbus time-out, 2 node ID, 3 CANopen time-out) and expects each to hold a uint16_t. The address
// limits are those of the protocols, 1 to 247 for Modbus and 1 to 127 for CANopen.
void TVC1Frame_field_bus::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_mdb_addr_mem, kSerialAddress, 0, 1, 247, 50);
  AddEditor<uint16_t>(FlowPanel_mdb_timeout, kModbusTimeout, 0, 10, 4000, 50);
  AddEditor<uint16_t>(FlowPanel_canbus_node_id, kCanNodeId, 0, 1, 127, 50);
  AddEditor<uint16_t>(FlowPanel_can_timeout, kCanTimeout, 0, 10, 4000, 50);
}

// Reads the type from the image, so a new type must be stored before this is called. Type 0 hides
// the tabs and the row for the address source. A value above 2 still counts as a bus, but leaves
// the active tab as it was.
void TVC1Frame_field_bus::ShowBusVisibility() {
  const uint16_t type = ImageU16(kControlType.offset);
  const bool bus = type != 0;
  PageControl_filed_bus->Visible = bus;
  Panel_mode_addr_bit_rate->Visible = bus;
  if (type == 1) PageControl_filed_bus->ActivePage = TabSheet_ModBus;
  if (type == 2) PageControl_filed_bus->ActivePage = TabSheet_CanOpen;
}

// One byte serves both tabs: they share the address, while the same index picks a rate from each
// table. A byte of 0x13 shows address 3 on both tabs, 19200 for Modbus and 500 for CANopen.
void TVC1Frame_field_bus::ShowSelector(uint8_t selector) {
  const UnicodeString address = std::to_wstring(Vc1SelectorAddress(selector));
  Panel_mdb_addr_selector_dat->Caption = address;
  Panel_can_addr_selector_dat->Caption = address;
  Panel_mdb_bit_rate_selector_dat->Caption = std::to_wstring(Vc1SelectorModbusBitRate(selector));
  Panel_can_bit_rate_selector_dat->Caption = std::to_wstring(Vc1SelectorCanBitRate(selector));
}

void TVC1Frame_field_bus::LoadPage() {
  const uint16_t flags = ImageU16(kCommFlags.offset);
  // A stored word with no matching item gives -1, an empty box, instead of a wrong choice. The
  // parity and bit-rate boxes below follow the same rule with their own counts.
  ComboBox_bus_control_type->ItemIndex = ImageU16(kControlType.offset) < 3 ? ImageU16(kControlType.offset) : -1;
  ComboBox_mode_addr_bit_rate->ItemIndex = PageBit(flags, kFromMemoryBit);
  ComboBox_modbus_parity->ItemIndex = ImageU16(kModbusParity.offset) < 3 ? ImageU16(kModbusParity.offset) : -1;
  ComboBox_modbus_bit_rate->ItemIndex = ImageU16(kModbusBitRate.offset) < 6 ? ImageU16(kModbusBitRate.offset) : -1;
  ComboBox_canopen_bit_rate->ItemIndex = ImageU16(kCanBitRate.offset) < 9 ? ImageU16(kCanBitRate.offset) : -1;
  ShowOnOffState(CheckBox_mdb_timeout_enable, Panel_mdb_timeout_enable_on_off, PageBit(flags, kMdbTimeoutBit));
  ShowOnOffState(CheckBox_can_timeout_enable, Panel_can_timeout_enable_on_off, PageBit(flags, kCanTimeoutBit));
  ShowBusVisibility();
  if (ViewIndex == 0) {
    // The byte is remembered as it is shown, so the timer rewrites the captions only when a
    // different one arrives.
    g_shownSelector = SelectorByte();
    ShowSelector(g_shownSelector);
    // The page has no list: its timer asks for the selector.
    Timer_com->Interval = 10;
    Timer_com->Enabled = true;
  } else {
    // A view other than 0 does not show the selector of the connected drive, so dashes stand in
    // place of values and the timer stays off.
    for (TPanel* p : {Panel_mdb_addr_selector_dat, Panel_can_addr_selector_dat, Panel_mdb_bit_rate_selector_dat,
                      Panel_can_bit_rate_selector_dat})
      p->Caption = L"---";
    Timer_com->Enabled = false;
  }
}

// Sets the captions and refills the combo boxes. Each refill takes its selection from the image
// again, so the page ends up right whether this runs before or after LoadPage.
void TVC1Frame_field_bus::TextsPage() {
  GroupBox_bus_campo->Caption = Tx(kFieldBus);
  Panel_bus_control_type->Caption = Tx(kFbTxtType);
  Panel_mode_addr_bit_rate->Caption = Tx(kMode);
  FlowPanel_mdb_addr_mem->Caption = Tx(kFbTxtAddress);
  Panel_mdb_addr_selector->Caption = Tx(kFbTxtAddress);
  // Modbus rates are listed in bit/s and CANopen rates in kbit/s, so the two tabs need different
  // captions.
  const UnicodeString bits = UnicodeString(Tx(kBitRate)) + L"[Bits/s]";
  const UnicodeString kbits = UnicodeString(Tx(kBitRate)) + L"[Kbits/s]";
  Panel_modbus_bit_rate->Caption = bits;
  Panel_mdb_bit_rate_selector->Caption = bits;
  Panel_canopen_bit_rate->Caption = kbits;
  Panel_can_bit_rate_selector->Caption = kbits;
  GroupBox_mdb_memoria->Caption = Tx(kMemory);
  GroupBox_can_memoria->Caption = Tx(kMemory);
  GroupBox_mdb_selettore->Caption = Tx(kSelector);
  GroupBox_can_selettore->Caption = Tx(kSelector);
  Panel_modbus_parity->Caption = Tx(kFbTxtParity);
  GroupBox_mdb_alarm_timeout->Caption = Tx(kTimeoutAlarm);
  GroupBox_can_alarm_timeout->Caption = Tx(kTimeoutAlarm);
  FlowPanel_mdb_timeout->Caption = UnicodeString(Tx(kTimeout)) + L" [ms]";
  FlowPanel_can_timeout->Caption = UnicodeString(Tx(kTimeout)) + L" [ms]";
  CheckBox_mdb_timeout_enable->Caption = Tx(kTimeoutEnable);
  CheckBox_can_timeout_enable->Caption = Tx(kTimeoutEnable);
  FlowPanel_canbus_node_id->Caption = L"Node-ID";
  Panel_can_addr_selector->Caption = L"Node-ID";
  const uint16_t flags = ImageU16(kCommFlags.offset);
  const LangText4 modes[2] = {kFromSelector, kFromMemory};
  // Item 0 is the selector and item 1 the memory, the same as the value of the flag bit, so the
  // bit serves directly as the index.
  FillItems(ComboBox_mode_addr_bit_rate, modes, 2, PageBit(flags, kFromMemoryBit));
  FillItems(ComboBox_modbus_bit_rate, kModbusRates, 6, ImageU16(kModbusBitRate.offset));
  FillItems(ComboBox_canopen_bit_rate, kCanRates, 9, ImageU16(kCanBitRate.offset));
  FillItems(ComboBox_modbus_parity, kParities, 3, ImageU16(kModbusParity.offset));
  FillItems(ComboBox_bus_control_type, kBusTypes, 3, ImageU16(kControlType.offset));
}

// Sets colours and enabled states from two things together: the edit rights and the source of
// address and bit rate. It therefore has to run again when either changes. Vc1EditStateOf gets
// only the low byte of the rights; bit 0 is also read separately, and while it is clear no source
// group is highlighted.
void TVC1Frame_field_bus::StatePage(uint16_t rights) {
  const Vc1EditState st = Vc1EditStateOf(static_cast<uint8_t>(rights));
  Panel_bus_control_type->Font->Color = st.editableColour;
  ComboBox_bus_control_type->Enabled = st.editable;
  ComboBox_bus_control_type->Font->Color = st.editableColour;
  ApplyEditRightsPair(Field<uint16_t>(kCommFlags.offset), ComboBox_mode_addr_bit_rate, Panel_mode_addr_bit_rate,
                      rights);
  const auto& ed = Editors();
  uint16_t live;
  {
    // The lock covers only the copy of the flag word; the control updates below work on the local
    // value.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    live = Vc1ImageU16(_VC1.DriveImage[0], kCommFlags.offset);
  }
  // The live image's mode decides, in either view.
  const bool fromMemory = PageBit(live, kFromMemoryBit);
  const bool linkBit = (rights & 0x01) != 0;
  auto memo = [&](std::size_t i) { return dynamic_cast<PageEditorT<uint16_t>*>(ed[i].get())->Memo(); };
  const TColor selectorColour = fromMemory ? clInactiveCaption : st.readableColour;
  for (TPanel* p : {Panel_mdb_addr_selector, Panel_mdb_addr_selector_dat, Panel_mdb_bit_rate_selector,
                    Panel_mdb_bit_rate_selector_dat, Panel_can_addr_selector, Panel_can_addr_selector_dat,
                    Panel_can_bit_rate_selector, Panel_can_bit_rate_selector_dat})
    p->Font->Color = selectorColour;
  // Positions follow CreateEditors: 0 and 2 are the addresses, usable only with memory as the
  // source, while 1 and 3 are the time-outs, which apply with either source. The count check skips
  // this step as long as the four editors do not exist.
  if (ed.size() == 4) {
    memo(0)->SetColorEnabled(fromMemory ? st.editableColour : clInactiveCaption, fromMemory && st.editable);
    memo(2)->SetColorEnabled(fromMemory ? st.editableColour : clInactiveCaption, fromMemory && st.editable);
    memo(1)->SetColorEnabled(st.editableColour, st.editable);
    memo(3)->SetColorEnabled(st.editableColour, st.editable);
  }
  for (TPanel* p : {Panel_modbus_bit_rate, Panel_canopen_bit_rate})
    p->Font->Color = fromMemory ? st.editableColour : clInactiveCaption;
  for (TComboBox* c : {ComboBox_modbus_bit_rate, ComboBox_canopen_bit_rate}) {
    // Editing a stored bit rate takes both the memory source and the right to edit; the colour
    // below depends on the source alone.
    c->Enabled = fromMemory && st.editable;
    c->Font->Color = fromMemory ? st.editableColour : clInactiveCaption;
  }
  StyleGroup(GroupBox_mdb_memoria, fromMemory && linkBit);
  StyleGroup(GroupBox_can_memoria, fromMemory && linkBit);
  StyleGroup(GroupBox_mdb_selettore, !fromMemory && linkBit);
  StyleGroup(GroupBox_can_selettore, !fromMemory && linkBit);
  Panel_modbus_parity->Font->Color = st.editableColour;
  ComboBox_modbus_parity->Enabled = st.editable;
  ComboBox_modbus_parity->Font->Color = st.editableColour;
  for (TCheckBox* c : {CheckBox_mdb_timeout_enable, CheckBox_can_timeout_enable}) {
    c->Enabled = st.editable;
    c->Font->Color = st.editableColour;
  }
}

// The bus words and the time-out bits behave as on the VC2 and AFE pages.
void TVC1Frame_field_bus::ComboBox_modbus_parityChange(TObject*) {
  FieldbusComboWord(*this, ComboBox_modbus_parity, kModbusParity.offset);
}
void TVC1Frame_field_bus::ComboBox_modbus_bit_rateChange(TObject*) {
  FieldbusComboWord(*this, ComboBox_modbus_bit_rate, kModbusBitRate.offset);
}
void TVC1Frame_field_bus::ComboBox_canopen_bit_rateChange(TObject*) {
  FieldbusComboWord(*this, ComboBox_canopen_bit_rate, kCanBitRate.offset);
}

// The time-out bits share their word with the memory bit, so the helper is given a bit number as
// well as the offset.
void TVC1Frame_field_bus::CheckBox_mdb_timeout_enableClick(TObject*) {
  FieldbusFlagCheckClick(*this, kCommFlags.offset, kMdbTimeoutBit, CheckBox_mdb_timeout_enable,
                         Panel_mdb_timeout_enable_on_off);
}
void TVC1Frame_field_bus::CheckBox_can_timeout_enableClick(TObject*) {
  FieldbusFlagCheckClick(*this, kCommFlags.offset, kCanTimeoutBit, CheckBox_can_timeout_enable,
                         Panel_can_timeout_enable_on_off);
}

// Ignores the event while the frame is not ready or nothing is selected. Otherwise only bit 0 of
// the flag word is changed, and the time-out bits stay: choosing memory turns a word of 4 into 5.
void TVC1Frame_field_bus::ComboBox_mode_addr_bit_rateChange(TObject*) {
  if (!Ready() || ComboBox_mode_addr_bit_rate->ItemIndex < 0) return;
  const uint32_t off = kCommFlags.offset;
  SetImageU16(off, PageWithBit(ImageU16(off), kFromMemoryBit, ComboBox_mode_addr_bit_rate->ItemIndex == 1));
  if (ViewIndex == 0) SendIfLive(off);
  // The new source decides which address and bit-rate controls can be used, so the rights are
  // applied again at once.
  StatePage(_VC1.EditRightsWord);
}

// Stores the new type first, because ShowBusVisibility reads it back from the image. The hook is
// then told in every view, while sending and reading again are left to view 0.
void TVC1Frame_field_bus::ComboBox_bus_control_typeChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_bus_control_type->ItemIndex;
  const uint32_t off = kControlType.offset;
  // Picking the type already stored stops here, which saves the live drive a needless read of the
  // whole image.
  if (item < 0 || item > 2 || item == ImageU16(off)) return;
  SetImageU16(off, static_cast<uint16_t>(item));
  ShowBusVisibility();
  const uint8_t view = ViewIndex;
  if (g_Vc1PageFrame.BusControlTypeChanged) g_Vc1PageFrame.BusControlTypeChanged(view);
  if (view != 0) return;
  // The drive changes its variable set with the type: everything is read
  // again, and the user waits for it in the send queue's window.
  SendIfLive(off);
  // Has to follow the send, since a read made before it would fetch the variables of the former
  // type.
  Vc1ReadWholeImage();
  // The wait is an optional hook; when it is not set, the handler returns without waiting.
  if (g_Vc1PageWaitSendQueue) g_Vc1PageWaitSendQueue(1);
}

// Does two separate jobs for view 0: it shows the selector byte already received, then asks for a
// fresh one when that is due. The answer to a request is picked up by a later tick.
void TVC1Frame_field_bus::TimerPage() {
  if (ViewIndex != 0) return;
  const uint8_t flags0 = _VC1.Link.LinkFlags[0].load();
  const bool linked = (flags0 & VC1_LF0_LINKED) != 0;
  if (linked && _VC1.Link.LinkMode.load() == 1) {
    const uint8_t selector = SelectorByte();
    if (selector != g_shownSelector) {
      g_shownSelector = selector;
      ShowSelector(selector);
    }
  }
  const uint32_t now = GetTickCount();
  // Ends the ticks on which no request is due; the comparison above has been made by then, so a
  // changed selector does not wait for the next request.
  if (!g_selectorPace.Take(*this, now)) return;
  // Keeps the request from adding to a busy link: with 9 entries waiting it still goes out, with
  // 10 it is left for a later turn.
  if ((_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) && _VC1.Link.LinkMode.load() == 1 &&
      _VC1.Link.QueueCount.load() < kQueueLimit)
    Vc1RequestBlock(7);
}

VC1_PAGE_CALLBACKS(VC1Frm_field_bus, g_unit)

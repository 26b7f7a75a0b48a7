/*
 * Shows and edits the control source and the bus parameters held in a view's drive image. LoadPage
 * copies the image into the controls and, for view 0, also records the live values it has just
 * shown. PageRefresh then compares new data with those records and repaints only what differs,
 * while BuildCycle chooses what is requested from the drive. The change handlers go the other way:
 * they alter bits of the flags word in the image and pass it on for sending. StatePage decides
 * colours and enabling from the edit rights and from flag bit 0, so it must run again when that
 * bit changes.
 */
#include "vc2/pages/control/Vc2frm_field_bus.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Utx.h"
#include "core/forms/EditRightsStates.h"
#include "core/forms/ParamDisplay.h"
#include "links/eth/Netcom.h"
#include "links/eth/Scknetclx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "links/msg/PnIdentity.h"
#include "links/usb/Usbdevlist.h"
#include "pages/FieldBusParts.h"
#include "pages/PageBlocks.h"
#include "platform/sys/Tick.h"
#include "platform/ui/Forms.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PageTexts.h"
#include "vc2/tree/line/Vc2PageTreeLine.h"

#include "pages/ParameterTexts.h"

namespace {

// Byte offsets into the drive image. In the flags word this page uses bit 0 (address and bit rate
// from memory), bit 3 (kept over a source change in some cases), bit 5 (Profinet conformance) and
// bit 8 (32-bit write mode). FlagsWord() in the header repeats the 88 as a literal, so the two
// must change together.
enum : uint32_t {
  kFlags = 88,
  kSource = 90,
  kMdbAddr = 92,
  kMdbParity = 94,
  kMdbBitRate = 96,
  kMdbTimeout = 98,
  kCanNode = 100,
  kCanBitRate = 102,
  kCanTimeout = 104,
  kStationAlias = 106,
  kProfibusAddr = 110,
  kIpAddr = 112,
  kName = 1280,
  kPrfName = 7740,
};
constexpr unsigned kNameSize = kFieldbusNameSize;
constexpr unsigned kPrfNameSize = kFieldbusPrfNameSize;
// Used both in the shared page line below and by ReadInterval, so the two stay equal.
constexpr uint32_t kRequestGap = 25;
constexpr uint8_t kRedCycles = kFieldbusRedCycles;
constexpr TColor kRed = kFieldbusRed;
// The saved texts stay red for a few request intervals, then all turn black.
constexpr FieldbusPageLine kFbLine{{kFlags, kMdbParity, kMdbBitRate, kCanBitRate, kIpAddr},
                                   kName,
                                   kPrfName,
                                   kRequestGap,
                                   true,
                                   DrvWriteImageRange,
                                   DrvSendVarNoSave,
                                   8,
                                   56,
                                   200,
                                   20,
                                   220,
                                   40};
constexpr const FieldbusLine& kLine = kFbLine.words;
// The text rows: the edit beside its caption, the save button at its end;
// the buttons keep their own size.
constexpr FieldbusTextRowLayout kNameRow{{6, 20, 220, 28}, false, {230, 22, 160, 24}, {400, 20, 90, 30}, {}, {}};
constexpr FieldbusTextRowLayout kPrfNameRow{{6, 20, 120, 28}, false, {130, 22, 240, 24}, {376, 20, 86, 30},
                                            {},               {130, 56, 240, 24}};
constexpr FieldbusTextRowLayout kIpRow{{6, 20, 120, 28}, false, {130, 22, 160, 24}, {376, 20, 86, 30},
                                       {},               {130, 56, 240, 24}};

const LangText4 kModeAddr = paramtext::kModeAddressBitRate;
const LangText4 kFromSelector = {{L"Da selettore", L"From selector", L"Du sélecteur", L"来自选择开关"}};
const LangText4 kFromMemory = paramtext::kFromMemory;
const LangText4 kMemory = paramtext::kMemory;
const LangText4 kSelector = {{L"Selettore", L"Selector", L"Sélecteur", L"选择开关"}};
const LangText4 kDat32 = {{L"Scrittura dati 32 bits", L"32 bit data writing", L"Écriture données 32 bits",
                           L"32 位数据写入"}};
const LangText4 kDat32Items[2] = {
    {{L"Scrittura dopo ricezione di 2 Words", L"Writing after receiving 2 Words",
      L"Écriture après réception de 2 mots", L"接收 2 个字后写入"}},
    {{L"Scrittura dopo ricezione di 1 Word", L"Writing after receiving 1 Word", L"Écriture après réception d'1 mot",
      L"接收 1 个字后写入"}}};
const LangText4 kDrive = {{L"Azionamento", L"Drive", L"Variateur", L"驱动器"}};
// Both rate tables are indexed by the two rate bits of the selector word, so they need exactly
// four entries in switch order. The captions set in TextsPage give the units: bits/s for Modbus,
// Kbits/s for CANopen.
const unsigned kModbusSelectorRates[4] = {9600, 19200, 38400, 57600};
const unsigned kCanSelectorRates[4] = {250, 500, 800, 1000};

PageUnit g_unit{"Vc2frm_field_bus", MakePageFrame<TVC2Frame_field_bus>};
// Read as objects in turn with the selector word (block 7, small drives).
Vc2ObjectRead g_nameObject{kName, kNameSize};
Vc2ObjectRead g_identityObject{PnIdentityShown(kVc2PageLine), PnIdentityReceived(kVc2PageLine),
                                static_cast<uint16_t>(kPnIdentityBytes)};
// The selector word last put on the page. LoadPage sets it and PageRefresh compares against it, so
// the captions are rewritten only when a switch has moved.
uint16_t g_selectorShown = 0xFFFF;

uint8_t Board() { return DrvLink().FieldbusBoardCode.load(); }
bool ServiceNormalCom() { return LinkFlagTest(1, LF1_NORMAL_COM); }

// Joins two bytes, low byte first: 0x85 and 0x01 give 0x0185. The lock keeps both bytes from the
// same update of the record.
uint16_t SelectorWord() {
  std::lock_guard<std::mutex> lock(_VC2.ImageLock);
  const uint8_t* b = _VC2._DrvApp.Results.FieldbusBytes;
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// The group at a bus tab's right that shows what the board's selector
// switches set: the address row, and where the bus takes its bit rate from
// them too, the bit-rate row below it.
TGroupBox* SelectorGroup(TComponent* owner, TTabSheet* tab, int height, TPanel*& address, TPanel*& addressValue,
                         TPanel** bitRate = nullptr, TPanel** bitRateValue = nullptr) {
  TGroupBox* g = FieldbusGroup(owner, tab, 250, 4, 236, height);
  address = FieldbusPlain(owner, g, 6, 20, 220, 28);
  addressValue = FieldbusValue(owner, address, 146, 3);
  // A caller that passes bitRate must pass bitRateValue too, as both are written. The second row
  // ends at 52 + 28 = 80 and needs the group height of 90; with the address row alone, ending at
  // 48, a height of 60 is enough.
  if (bitRate) {
    *bitRate = FieldbusPlain(owner, g, 6, 52, 220, 28);
    *bitRateValue = FieldbusValue(owner, *bitRate, 146, 3);
  }
  return g;
}

}  // namespace

// Creates the controls only; values, texts and rights come later through LoadPage, TextsPage and
// StatePage. Parents are made before their children, since each call takes its parent as an
// argument.
TVC2Frame_field_bus::TVC2Frame_field_bus(TComponent* owner, uint8_t view)
    : TFieldbusPageFrame(owner, view, 520, 560, kVc2PageLine, kFbLine) {
  GroupBox_bus_campo = NewTitleGroup(Panel_frm, 16);
  Panel_bus_control_type = FieldbusPlain(this, GroupBox_bus_campo, 8, 22, 500, 28);
  ComboBox_bus_control_type = FieldbusCombo(this, Panel_bus_control_type, 120, 260);
  ComboBox_bus_control_type->OnChange = Bind(this, &TVC2Frame_field_bus::ComboBox_bus_control_typeChange);
  // Lies over the same place as the combo. LoadPage shows one or the other: the combo where the
  // source can be chosen, this text where it is only reported.
  Panel_bus_control_type_str = FieldbusPlain(this, Panel_bus_control_type, 120, 2, 260, 24);
  Panel_bus_control_type_str->Font->Style = TFontStyles() << fsBold;
  Panel_bus_control_type_str->Visible = false;
  Panel_mode_addr_bit_rate = FieldbusPlain(this, GroupBox_bus_campo, 8, 52, 500, 28);
  ComboBox_mode_addr_bit_rate = FieldbusCombo(this, Panel_mode_addr_bit_rate, 220, 160);
  ComboBox_mode_addr_bit_rate->OnChange = Bind(this, &TVC2Frame_field_bus::ComboBox_mode_addr_bit_rateChange);

  GroupBox_device_name = FieldbusGroup(this, GroupBox_bus_campo, 8, 82, 500, 56);
  NewNameRow(GroupBox_device_name, kNameRow);
  BitBtn_Salva->OnClick = Bind(this, &TVC2Frame_field_bus::BitBtn_SalvaClick);

  // Must come before the groups below, which take the tab sheets as their parents.
  NewBusTabs(GroupBox_bus_campo, 8, 142, 500, 400);

  // Modbus
  GroupBox_mdb_memoria = FieldbusGroup(this, TabSheet_ModBus, 4, 4, 240, 150);
  FlowPanel_mdb_addr_mem = NewFieldPanel(GroupBox_mdb_memoria, 30);
  Panel_modbus_bit_rate = NewRowPanel(GroupBox_mdb_memoria, 28);
  NewWordCombo(ComboBox_modbus_bit_rate, Panel_modbus_bit_rate, 130, 100,
               &TFieldbusPageFrame::ComboBox_modbus_bit_rateChange);
  Panel_modbus_parity = NewRowPanel(GroupBox_mdb_memoria, 28);
  NewWordCombo(ComboBox_modbus_parity, Panel_modbus_parity, 130, 100, &TFieldbusPageFrame::ComboBox_modbus_parityChange);
  Panel_ModBusDat32Mode = NewRowPanel(GroupBox_mdb_memoria, 28);
  ComboBox_ModBusDat32Mode = FieldbusCombo(this, Panel_ModBusDat32Mode, 100, 130);
  ComboBox_ModBusDat32Mode->OnChange = Bind(this, &TVC2Frame_field_bus::ComboBox_ModBusDat32ModeChange);
  Panel_ModBusDat32Mode->Visible = false;
  GroupBox_mdb_selettore = SelectorGroup(this, TabSheet_ModBus, 90, Panel_mdb_addr_selector, Panel_mdb_addr_selector_dat,
                                         &Panel_mdb_bit_rate_selector, &Panel_mdb_bit_rate_selector_dat);
  NewModbusTimeoutGroup(TabSheet_ModBus, 4, 160, 482, 90);

  // CANopen
  GroupBox_can_memoria = FieldbusGroup(this, TabSheet_CanOpen, 4, 4, 240, 100);
  FlowPanel_canbus_node_id = NewFieldPanel(GroupBox_can_memoria, 30);
  Panel_canopen_bit_rate = NewRowPanel(GroupBox_can_memoria, 28);
  NewWordCombo(ComboBox_canopen_bit_rate, Panel_canopen_bit_rate, 130, 100,
               &TFieldbusPageFrame::ComboBox_canopen_bit_rateChange);
  GroupBox_can_selettore = SelectorGroup(this, TabSheet_CanOpen, 90, Panel_can_addr_selector, Panel_can_addr_selector_dat,
                                         &Panel_can_bit_rate_selector, &Panel_can_bit_rate_selector_dat);
  NewCanTimeoutGroup(TabSheet_CanOpen, 4, 110, 482, 90);

  // EtherCAT, Profibus
  GroupBox_ecat_memoria = FieldbusGroup(this, TabSheet_EtherCat, 4, 4, 240, 60);
  FlowPanel_cfg_station_alias = NewFieldPanel(GroupBox_ecat_memoria, 30);
  GroupBox_ecat_selettore =
      SelectorGroup(this, TabSheet_EtherCat, 60, Panel_ecat_addr_selector, Panel_ecat_addr_selector_dat);
  GroupBox_prfb_memoria = FieldbusGroup(this, TabSheet_ProfiBus, 4, 4, 240, 60);
  FlowPanel_profibus_addr = NewFieldPanel(GroupBox_prfb_memoria, 30);
  GroupBox_prfb_selettore =
      SelectorGroup(this, TabSheet_ProfiBus, 60, Panel_prfb_addr_selector, Panel_prfb_addr_selector_dat);

  // Profinet / EtherNet/IP
  GroupBox_Profinet = FieldbusGroup(this, TabSheet_Profinet, 4, 4, 482, 300);
  GroupBox_prf_namedev = FieldbusGroup(this, GroupBox_Profinet, 6, 20, 468, 90);
  NewProfinetNameRow(GroupBox_prf_namedev, kPrfNameRow);
  GroupBox_ip_address = FieldbusGroup(this, GroupBox_Profinet, 6, 116, 468, 90);
  NewIpRow(GroupBox_ip_address, kIpRow);
  Panel_Conform = FieldbusPlain(this, GroupBox_Profinet, 6, 212, 468, 28);
  Panel_Conform_dat = FieldbusPlain(this, Panel_Conform, 130, 2, 300, 24);
  Panel_Conform_dat->Font->Color = clRed;
  BindSharedHandlers();
}

namespace {
// An editor width, not a number of digits.
constexpr int kFiveDigits = 50;
}  // namespace

// Four editors are kept in members because StatePage changes their look with the address mode; the
// timeout editors do not depend on it. The members stay null until this has run, which is why
// StatePage tests each pointer.
void TVC2Frame_field_bus::CreateEditors() {
  // Five digits, what the drive's 16-bit fields can hold, whatever the limits.
  Memo_mdb_addr = AddEditor<uint16_t>(FlowPanel_mdb_addr_mem, kMdbAddr, kFiveDigits);
  AddEditor<uint16_t>(FlowPanel_mdb_timeout, kMdbTimeout, kFiveDigits);
  Memo_can_node = AddEditor<uint16_t>(FlowPanel_canbus_node_id, kCanNode, kFiveDigits);
  AddEditor<uint16_t>(FlowPanel_can_timeout, kCanTimeout, kFiveDigits);
  // Five digits at most: the narrower editor leaves its caption room in every language.
  Memo_station_alias = AddEditor<uint16_t>(FlowPanel_cfg_station_alias, kStationAlias, 46);
  Memo_profibus_addr = AddEditor<uint16_t>(FlowPanel_profibus_addr, kProfibusAddr, 50);
}

// Fills itemSources_, which maps a combo position to a control source, and then shows the items.
// For a view other than 0 the list is exactly 0 to 6, so position and source are the same number;
// ComboBox_bus_control_typeChange relies on that and uses the position directly.
void TVC2Frame_field_bus::FillBusControlCombo() {
  itemSources_.clear();
  int selected = 0;
  if (ViewIndex != 0) {
    for (int s = 0; s < 7; ++s) itemSources_.push_back(s);
    selected = ImageU16(kSource);
  } else {
    // The small drives have no Profibus: there the board counts as absent.
    const FieldbusBusItems items =
        FieldbusBusItemsOf(Board(), ImageU16(kFlags), Vc2HasFieldbusIoSelectInput(), Vc2DriveModel() >= 2);
    itemSources_ = items.sources;
    selected = items.selected;
    // A board code that the item rules do not know is reset to 0, so later calls of Board() see 0
    // until another code is stored.
    if (!items.boardKnown) DrvLink().FieldbusBoardCode.store(0);
  }
  if (ViewIndex == 0) {
    // A drive may run a bus this list would not offer (its board not
    // reported): the page names the bus the drive reports, as the monitor
    // does, rather than contradict it.
    const uint16_t live = PageControlSource(0);
    // The upper bound keeps out values that have no bus tab, and the search prevents a duplicate
    // entry. With sources {0, 1, 2} and live source 5 the list becomes {0, 1, 2, 5} and position 3
    // is selected.
    if (live > 0 && live < 7 && std::find(itemSources_.begin(), itemSources_.end(), live) == itemSources_.end()) {
      itemSources_.push_back(live);
      selected = static_cast<int>(itemSources_.size()) - 1;
    }
  }
  ShowBusItems(selected);
}

// Takes a control source, not a combo position. Sources 0 and above 6 have no tab, so both the
// tabs and the mode row disappear. Source 3 shows its tab on every model, but the mode row only on
// models below 2, the ones with selector switches.
void TVC2Frame_field_bus::ShowBusTab(uint16_t s) {
  const bool small = Vc2DriveModel() < 2;
  if (s == 0 || s > 6) {
    Panel_mode_addr_bit_rate->Visible = false;
    PageControl_filed_bus->Visible = false;
    return;
  }
  ShowBusTabOf(s);
  // The Profinet tab has no row of mode, address and bit rate.
  Panel_mode_addr_bit_rate->Visible = s != 4 && s != 6 && small;
}

void TVC2Frame_field_bus::ShowConformancePanel() {
  // Both conditions are needed: the firmware must offer the feature and flag bit 5 must be set. A
  // flags word of 0x0020 without the firmware feature still counts as not conforming.
  const bool conform = Vc2FirmwareFeatureAvailable(ViewIndex) && PageBit(ImageU16(kFlags), 5);
  Panel_Conform->Visible = ImageU16(kSource) == 4 && !conform;
  Panel_Conform->Caption = Tx(kTxtPnCompliance);
  Panel_Conform_dat->Caption = Tx(kTxtPnNotConform);
  // Placed from the group's current position and height, so it stays directly below the IP group
  // if that is moved or resized.
  Panel_Conform->Top = GroupBox_ip_address->GetTop() + GroupBox_ip_address->GetHeight();
}

// Bits 0 to 6 are the address and bits 7 and 8 the rate index. For 0x0185 the address is 0x05 = 5
// and the index is 3, which shows 57600 for Modbus and 1000 for CANopen. One address goes to all
// four tabs, because the same switches serve whichever bus is in use.
void TVC2Frame_field_bus::ShowSelectorWord(uint16_t word) {
  const UnicodeString addr = std::to_wstring(word & 0x7F);
  const unsigned rate = (word >> 7) & 3;
  Panel_mdb_addr_selector_dat->Caption = addr;
  Panel_can_addr_selector_dat->Caption = addr;
  Panel_ecat_addr_selector_dat->Caption = addr;
  Panel_prfb_addr_selector_dat->Caption = addr;
  Panel_mdb_bit_rate_selector_dat->Caption = std::to_wstring(kModbusSelectorRates[rate]);
  Panel_can_bit_rate_selector_dat->Caption = std::to_wstring(kCanSelectorRates[rate]);
}

static UnicodeString ImageText(const uint8_t* p, unsigned size) { return FieldbusImageText(p, size); }

void TVC2Frame_field_bus::ShowProfinetLiveIdentity() { ShowStationIdentity(g_identityObject); }

// Brings the page in line with the image of its view. The first part holds for every view; the
// part after the early return needs the live drive and runs for view 0 only.
void TVC2Frame_field_bus::LoadPage() {
  const bool small = Vc2DriveModel() < 2;
  for (TGroupBox* g : {GroupBox_mdb_selettore, GroupBox_can_selettore, GroupBox_ecat_selettore, GroupBox_prfb_selettore})
    g->Visible = small;
  // Without selector switches there is nothing to tell the memory group apart from, so the larger
  // models get no caption here.
  for (TGroupBox* g : {GroupBox_mdb_memoria, GroupBox_can_memoria, GroupBox_ecat_memoria, GroupBox_prfb_memoria})
    g->Caption = small ? Tx(kMemory) : L"";
  Edit_name->Text = ImageText(Image() + kName, kNameSize);
  Edit_prf_namedev->Text = ImageText(Image() + kPrfName, kPrfNameSize);
  FillBusControlCombo();
  const uint16_t flags = ImageU16(kFlags);
  FillCombo2(ComboBox_mode_addr_bit_rate, kFromSelector, kFromMemory, PageBit(flags, 0) ? 1 : 0);
  ComboBox_ModBusDat32Mode->ItemIndex = PageBit(flags, 8) ? 1 : 0;
  FieldbusLoadWords(*this, kLine);
  ShowBusTab(ImageU16(kSource));
  ShowConformancePanel();
  // A view other than 0 has no live drive behind it: the timer is stopped, the save buttons are
  // hidden and the live fields show placeholders. The source can always be chosen there, so the
  // combo replaces the text.
  if (ViewIndex != 0) {
    Timer_com->Enabled = false;
    Panel_bus_control_type_str->Visible = false;
    ComboBox_bus_control_type->Visible = true;
    for (TPanel* p : {Panel_salva_nome, Panel_salva_prf_namedev, Panel_salva_prf_ip_address}) p->Visible = false;
    for (TPanel* p : {Panel_mdb_addr_selector_dat, Panel_can_addr_selector_dat, Panel_ecat_addr_selector_dat,
                      Panel_prfb_addr_selector_dat, Panel_mdb_bit_rate_selector_dat, Panel_StationName_dat})
      p->Caption = L"---";
    Panel_IpAddr->Caption = kPageNoValue;
    return;
  }
  // Under a bus without an address for the name it is not read at all.
  g_nameObject.Resolve();
  // Recorded before it is shown, so that the first PageRefresh finds no difference unless the
  // switches have changed since.
  g_selectorShown = SelectorWord();
  ShowSelectorWord(g_selectorShown);
  g_identityObject.Resolve();
  // From now on only a new reply differs from what is shown.
  g_identityObject.Seed();
  ShowProfinetLiveIdentity();
  const uint16_t live = PageControlSource(0);
  // With an input configured for the FieldBus/IO selection, the source can be picked here only
  // while the drive reports source 1 or 2. With live source 4, for example, the combo is hidden
  // and the text names the bus instead.
  const bool fixed = Vc2HasFieldbusIoSelectInput() && live != 1 && live != 2;
  ComboBox_bus_control_type->Visible = !fixed;
  Panel_bus_control_type_str->Visible = fixed;
  // PageRefresh rewrites the text only when the live source differs from this value, so it has to
  // match the caption set on the next line.
  LiveSourceShown = live;
  Panel_bus_control_type_str->Caption = BusSourceShortName(live);
  for (TPanel* p : {Panel_salva_nome, Panel_salva_prf_namedev, Panel_salva_prf_ip_address}) p->Visible = true;
  Timer_com->Interval = 10;
  Timer_com->Enabled = true;
}

// Sets every text that depends on the language. Combos are refilled as a whole, so their selection
// is derived from the flags word again instead of being read back from the control.
void TVC2Frame_field_bus::TextsPage() {
  Panel_mode_addr_bit_rate->Caption = Tx(kModeAddr);
  FillCombo2(ComboBox_mode_addr_bit_rate, kFromSelector, kFromMemory, PageBit(ImageU16(kFlags), 0) ? 1 : 0);
  const bool small = Vc2DriveModel() < 2;
  for (TGroupBox* g : {GroupBox_mdb_memoria, GroupBox_can_memoria, GroupBox_ecat_memoria, GroupBox_prfb_memoria})
    g->Caption = small ? Tx(kMemory) : L"";
  for (TGroupBox* g : {GroupBox_mdb_selettore, GroupBox_can_selettore, GroupBox_ecat_selettore, GroupBox_prfb_selettore})
    g->Caption = Tx(kSelector);
  for (TPanel* p : {Panel_mdb_addr_selector, Panel_prfb_addr_selector}) p->Caption = Tx(kFbTxtAddress);
  Panel_mdb_bit_rate_selector->Caption = L"Bit-rate[Bits/s]";
  Panel_can_bit_rate_selector->Caption = L"Bit-rate[Kbits/s]";
  Panel_can_addr_selector->Caption = L"Node ID";
  Panel_ModBusDat32Mode->Caption = Tx(kDat32);
  FillCombo2(ComboBox_ModBusDat32Mode, kDat32Items[0], kDat32Items[1], PageBit(ImageU16(kFlags), 8) ? 1 : 0);
  Panel_ecat_addr_selector->Caption = L"Config Station alias";
  Edit_name->MaxLength = kNameSize;
  Edit_prf_namedev->MaxLength = kPrfNameSize;
  GroupBox_ip_address->Caption = UnicodeString(Tx(kFbTxtIpAddress)) + L"[" + Tx(kDrive) + L"]";
  FieldbusSharedTexts(*this, kLine);
  // The item names depend on the language too, so the list is built again; this also re-evaluates
  // the board and the live source.
  FillBusControlCombo();
  ShowNameLabel();
  ShowConformancePanel();
}

// Derives colours and enabling from the edit rights, the drive model and flag bit 0. It reads the
// image afresh on each call, so it can be repeated whenever one of these changes.
void TVC2Frame_field_bus::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  uint8_t enA = 0, enB = 0;
  TColor colA = clBlack, colB = clBlack;
  // Yields two pairs of enabling and colour. The A pair is used for the editable controls; of the
  // B pair only the colour is used, for the values set on the switches.
  EditRightsToStates2(static_cast<uint8_t>(rights), enA, enB, colA, colB);
  Panel_bus_control_type->Font->Color = colA;
  ComboBox_bus_control_type->Enabled = enA != 0;
  ApplyEditRightsPair(img + kFlags, ComboBox_mode_addr_bit_rate, Panel_mode_addr_bit_rate, rights);
  const unsigned model = Vc2DriveModel();
  // Model 2 always works from memory. The other models do so only with flag bit 0 set, so flags
  // 0x0100 on model 1 mean the switches decide.
  const bool memory = model == 2 || PageBit(ImageU16(kFlags), 0);
  const TColor grey = static_cast<TColor>(0x808080);
  // These combos need both conditions: memory must be the source in use and the rights must allow
  // editing. The parity combo is left to the end of the method because the switches do not set a
  // parity.
  for (TComboBox* c : {ComboBox_modbus_bit_rate, ComboBox_canopen_bit_rate, ComboBox_ModBusDat32Mode})
    c->Enabled = memory && enA != 0;
  for (TPanel* p : {Panel_modbus_bit_rate, Panel_canopen_bit_rate})
    p->Font->Color = memory ? colA : grey;
  // The addresses and bit rates set on the switches: grey while the memory
  // decides, in the protected colour while they do.
  for (TPanel* p : {Panel_mdb_addr_selector, Panel_mdb_addr_selector_dat, Panel_mdb_bit_rate_selector,
                    Panel_mdb_bit_rate_selector_dat, Panel_can_addr_selector, Panel_can_addr_selector_dat,
                    Panel_can_bit_rate_selector, Panel_can_bit_rate_selector_dat, Panel_ecat_addr_selector,
                    Panel_ecat_addr_selector_dat, Panel_prfb_addr_selector, Panel_prfb_addr_selector_dat})
    p->Font->Color = memory ? grey : colB;
  if (memory) {
    for (MemoUpDwx<uint16_t>* m : {Memo_mdb_addr, Memo_can_node, Memo_station_alias, Memo_profibus_addr})
      if (m) m->ApplyEditRights(rights);
  } else {
    // Address and node id come from the switches; alias and Profibus
    // address only look so and stay editable with the rights.
    for (MemoUpDwx<uint16_t>* m : {Memo_mdb_addr, Memo_can_node})
      if (m) m->SetColorEnabled(grey, false);
    for (MemoUpDwx<uint16_t>* m : {Memo_station_alias, Memo_profibus_addr})
      if (m) m->SetColorEnabled(grey, enA != 0);
  }
  const TColor green = static_cast<TColor>(0x008000);
  const bool on = (rights & 1) != 0;
  // The title of the group that decides is green and bold while rights bit 0 is set. Without that
  // bit neither side stands out, whatever the address mode.
  for (TGroupBox* g : {GroupBox_mdb_memoria, GroupBox_can_memoria, GroupBox_prfb_memoria}) {
    g->Font->Color = memory && on ? green : clGray;
    g->Font->Style = memory && on ? TFontStyles() << fsBold : TFontStyles();
  }
  for (TGroupBox* g : {GroupBox_mdb_selettore, GroupBox_can_selettore, GroupBox_prfb_selettore}) {
    g->Font->Color = !memory && on ? green : clGray;
    g->Font->Style = !memory && on ? TFontStyles() << fsBold : TFontStyles();
  }
  if (memory && !on) {
    Panel_StationName_dat->Caption = kPageNoValue;
    Panel_IpAddr->Caption = kPageNoValue;
  }
  // The name has no address under every bus: there it follows the ordinary
  // state rather than the dictionary's edit style.
  if (DevLookup(ViewControlSource(), img + kName).row >= 0) {
    ApplyEditRightsPair(img + kName, Edit_name, Panel_nome, rights);
    ApplyEditRightsEdit(img + kName, BitBtn_Salva, rights);
  } else {
    Edit_name->Enabled = enA != 0;
    Panel_nome->Font->Color = colA;
    BitBtn_Salva->Enabled = enA != 0;
  }
  ApplyProfinetRights(rights);
  Panel_modbus_parity->Font->Color = colA;
  ComboBox_modbus_parity->Enabled = enA != 0;
  CheckBox_mdb_timeout_enable->Enabled = enA != 0;
  CheckBox_can_timeout_enable->Enabled = enA != 0;
}

void TVC2Frame_field_bus::ShowNameLabel() {
  // Under a bus that has no address for the name (Modbus, I/O) the label
  // is the name alone.
  if (DevLookup(ViewControlSource(), Image() + kName).row >= 0)
    ShowParamElemLabel(Image() + kName, kNameSize, Panel_nome, ViewIndex);
  else
    Panel_nome->Caption = Tx(kFbTxtDeviceName);
}

// Changes the flags word in the image only; sending it is left to the caller, which can thus make
// several changes and send once.
void TVC2Frame_field_bus::SetFlagBit(unsigned bit, bool on) { SetImageU16(kFlags, PageWithBit(ImageU16(kFlags), bit, on)); }

// Applies a new choice of control source. A view other than 0 stores the source itself, while view
// 0 changes only the flags derived from it and leaves the source word to the drive. The pages that
// depend on the source are then brought up to date.
void TVC2Frame_field_bus::ComboBox_bus_control_typeChange(TObject*) {
  if (!Ready()) return;
  const uint16_t entry = ImageU16(kFlags);
  // Taken before the bits change: the board's bus type follows bit 4.
  const bool ioSelect = ViewIndex == 0 && Vc2HasFieldbusIoSelectInput();
  const int item = ComboBox_bus_control_type->ItemIndex;
  // A combo without a selection reports a negative position, which must not reach the source list
  // or the image.
  if (item < 0) return;
  uint16_t s = 0;
  if (ViewIndex != 0) {
    // Valid because FillBusControlCombo lists the sources 0 to 6 in order for this view, so
    // position 4 is source 4.
    s = static_cast<uint16_t>(item);
    SetImageU16(kSource, s);
    SetImageU16(kFlags, FieldbusFlagsForSource(ImageU16(kFlags), s));
    _VxCm._DrvAfeCm.ControlSource[1] = s;
  } else {
    // In view 0 the list depends on the board, so the position has to be translated: with sources
    // {0, 1, 2, 5}, position 3 means source 5. A negative result means there is no such entry, and
    // nothing is changed.
    const int source = ItemSource(item);
    if (source < 0) return;
    s = static_cast<uint16_t>(source);
    SetImageU16(kFlags, FieldbusFlagsForSource(ImageU16(kFlags), s));
    // With an input set to FieldBus/IO selection the I/O item is left out
    // and bit 3 stays as it is.
    if (ioSelect && (Board() == 1 || Board() == 4)) SetFlagBit(3, PageBit(entry, 3));
  }
  // Uses the source just picked and not the stored word, because in view 0 this method leaves the
  // stored word untouched.
  ShowBusTab(s);
  // The control pages in the tree depend on the source, so that branch is rebuilt; a view without
  // a tree is skipped.
  if (TTreeView* tree = Vc2PageTreeOfView(ViewIndex)) Vc2RebuildControlSubtree(tree, ViewIndex);
  // Compares the finished word with the one from entry, so a choice that ends in the same flags
  // causes no write.
  if (ViewIndex == 0 && ImageU16(kFlags) != entry) SendIfLive(kFlags);
  ShowNameLabel();
}

void TVC2Frame_field_bus::ComboBox_mode_addr_bit_rateChange(TObject*) {
  if (!Ready() || ComboBox_mode_addr_bit_rate->ItemIndex < 0) return;
  // Item 1 is "From memory" and item 0 "From selector", the order in which LoadPage and TextsPage
  // fill the combo. Swapping the texts there would reverse the meaning of bit 0 here.
  SetFlagBit(0, ComboBox_mode_addr_bit_rate->ItemIndex == 1);
  if (ViewIndex != 0) return;
  SendIfLive(kFlags);
  // The bit just changed decides which editors and groups are active, so the look is worked out
  // again at once with the current rights.
  StatePage(_VxCm.EditRightsWord);
}

void TVC2Frame_field_bus::ComboBox_ModBusDat32ModeChange(TObject*) {
  if (!Ready() || ComboBox_ModBusDat32Mode->ItemIndex < 0) return;
  // Position 1 stands for writing after one word and sets bit 8; position 0 stands for two words
  // and clears it, matching the order of kDat32Items.
  SetFlagBit(8, ComboBox_ModBusDat32Mode->ItemIndex == 1);
  SendIfLive(kFlags);
}

// Saves the drive's name, which is possible only in view 0 with the link up. The bytes sent are
// those in the image and not the text of the edit, so the image must already hold what was typed.
void TVC2Frame_field_bus::BitBtn_SalvaClick(TObject*) {
  if (ViewIndex != 0 || !LinkFlagTest(0, LF0_LINK_UP)) return;
  DrvWriteImageRange(_VC2.DriveImage[0] + kName, kNameSize);
  char name[kNameSize];
  std::memcpy(name, _VC2.DriveImage[0] + kName, kNameSize);
  UsbSetDeviceName(name, vc2frame::DeviceCombo());
  Edit_name->Font->Color = kRed;
  // The red colour set above marks the text as just saved; the countdown limits how long it lasts.
  RedCountdown = kRedCycles;
  CopyNameToDiscoveredDrive(name);
}

void TVC2Frame_field_bus::CopyNameToDiscoveredDrive(const char* name12) {
  // Over Ethernet, connected to a drive picked from the discovered list
  // (not to a stored address): that entry and the combo take the new name.
  if (Settings.DeviceType != kDeviceVc2Ethernet || NetFixedIpMode()) return;
  const NetUiHooks& h = NetHooks();
  // Without the hook the position is -1, the value for no selected entry. The combo is refilled
  // only if the rename reports success.
  const int index = h.driveComboIndex ? h.driveComboIndex() : -1;
  if (NetRenameDiscoveredDrive(index, name12)) NetFillDriveCombo();
}

// Compares each live value with the copy last shown and touches a control only on a difference,
// which avoids needless repainting. The order is selector word, drive name, Profinet identity and
// bus name.
void TVC2Frame_field_bus::PageRefresh(const PageRefreshGate&) {
  // Without normal communication the live values cannot be relied on, so the bus name becomes
  // "---" and nothing else is compared. The caption is tested first to avoid setting it again on
  // every pass.
  if (!ServiceNormalCom()) {
    if (Panel_bus_control_type_str->Caption() != L"---") Panel_bus_control_type_str->Caption = L"---";
    return;
  }
  const uint16_t sel = SelectorWord();
  if (sel != g_selectorShown) {
    g_selectorShown = sel;
    ShowSelectorWord(sel);
  }
  const uint16_t live = PageControlSource(0);
  // The name is taken over only while this state bit is clear and the drive reports a source other
  // than 0; otherwise the image and the edit keep what they have.
  if ((_VxCm.BusControlState & 0x10) == 0 && live != 0) {
    uint8_t name[kNameSize];
    {
      // The lock is held just for the copy. The comparison and the work on the controls use the
      // local bytes, so whoever needs the image is not kept waiting for the user interface.
      std::lock_guard<std::mutex> lock(_VC2.ImageLock);
      std::memcpy(name, _VC2.DriveImage[4] + kName, kNameSize);
    }
    // All kNameSize bytes are compared, so a difference behind the visible end of the name counts
    // as well. After the copy into image 0 the next pass finds both equal and leaves the edit
    // alone.
    if (std::memcmp(name, _VC2.DriveImage[0] + kName, kNameSize) != 0) {
      std::memcpy(_VC2.DriveImage[0] + kName, name, kNameSize);
      Edit_name->Text = ImageText(name, kNameSize);
      char n[kNameSize];
      std::memcpy(n, name, kNameSize);
      UsbSetDeviceName(n, vc2frame::DeviceCombo());
    }
  }
  // Only sources 4 and 6 have this identity, and BuildCycle requests it under the same condition;
  // the two tests must agree, or data would be compared that is no longer being read.
  if (live == 4 || live == 6) {
    uint8_t received[kPnIdentityBytes];
    {
      std::lock_guard<std::mutex> lock(_VC2.ImageLock);
      std::memcpy(received, PnIdentityReceived(kVc2PageLine), kPnIdentityBytes);
    }
    if (std::memcmp(received, PnIdentityShown(kVc2PageLine), kPnIdentityBytes) != 0) {
      // The shown copy is updated before the display, and it is also what the next pass compares
      // with. Left out, the same reply would count as new every time.
      std::memcpy(PnIdentityShown(kVc2PageLine), received, kPnIdentityBytes);
      ShowProfinetLiveIdentity();
    }
  }
  if (live != LiveSourceShown) {
    LiveSourceShown = live;
    Panel_bus_control_type_str->Caption = BusSourceShortName(live);
  }
}

uint32_t TVC2Frame_field_bus::ReadInterval() const { return kRequestGap; }

// Lists the reads of one round. What is requested here is what PageRefresh looks at, so a new live
// field needs a change in both methods.
void TVC2Frame_field_bus::BuildCycle(PageRequestCycle& cycle) {
  // The selector word (small drives only), the drive name and, under
  // Profinet and EtherNet/IP, the interface's identity.
  if (Vc2DriveModel() < 2) cycle.Block(7);
  cycle.Object(g_nameObject);
  // The source reported by the drive decides, not the one selected on the page, since a newly
  // picked bus may not be running yet.
  const uint16_t live = PageControlSource(0);
  if (live == 4 || live == 6) cycle.Object(g_identityObject);
}

namespace Vc2frm_field_bus {
// Both accessors dereference Item() directly, so it must not be null when they are called.
const WatchItem& NameItem() { return *g_nameObject.Item(); }
const WatchItem& IdentityItem() { return *g_identityObject.Item(); }
}  // namespace Vc2frm_field_bus

PAGE_UNIT_CALLBACKS(Vc2frm_field_bus, g_unit)

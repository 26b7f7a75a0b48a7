/*
 * Lets the user pick the AFE's command source and edit the settings of that bus, the device name
 * and the station data. Choices go into the parameter image of the view first; in the live view
 * the changed flags word is then sent from there. Replies come back through two object reads,
 * which PageRefresh compares with the shown copy and takes over when they differ. LoadPage has to
 * prepare these reads before the timer starts, and BuildCycle decides which of them are requested.
 * Much of the control building, text and rights handling is in the shared field bus frame.
 */
#include "afe/pages/Afefrm_field_bus.h"

#include <cstring>

#include "afe/pages/AfePageHost.h"
#include "core/Globvar.h"
#include "core/forms/EditRightsStates.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/PnIdentity.h"
#include "links/usb/Usbdevlist.h"
#include "platform/sys/Tick.h"
#include "platform/ui/Forms.h"

namespace {

// Byte offsets into the parameter image, used both with ImageU16 and as pointers of the form
// Image() + offset.
constexpr uint32_t kFlags = AfeFields::kFieldbusFlags.offset;
constexpr uint32_t kSource = AfeFields::kControlSource.offset;
constexpr uint32_t kMdbParity = AfeFields::kParityBit.offset;
constexpr uint32_t kMdbBitRate = AfeFields::kBitRate_100.offset;
constexpr uint32_t kCanBitRate = AfeFields::kBitRate_106.offset;
constexpr uint32_t kIpAddr = AfeFields::kIPAddress_116.offset;
constexpr uint32_t kName = AfeFields::kName_212.offset;
constexpr uint32_t kPrfName = AfeFields::kDeviceName_3292.offset;
constexpr unsigned kNameSize = kFieldbusNameSize;
constexpr unsigned kPrfNameSize = kFieldbusPrfNameSize;
// Inner width of the 484 wide bus group: the source row runs from 8 to 8 + 470 = 478, and the
// tabs, which start at 6 and are kInner + 2 wide, end at the same 478.
constexpr int kInner = 470;
// Saved texts stay red for a few 25 ms read intervals; only the red ones
// turn black.
constexpr FieldbusPageLine kFbLine{{kFlags, kMdbParity, kMdbBitRate, kCanBitRate, kIpAddr},
                                   kName,
                                   kPrfName,
                                   25,
                                   false,
                                   AfeWriteImageRange,
                                   AfeSendVarWrap,
                                   10,
                                   60,
                                   260,
                                   22,
                                   280,
                                   50};
// A reference into kFbLine, so the base class and the shared helpers called here work on the same
// set of offsets.
constexpr const FieldbusLine& kLine = kFbLine.words;
// The name rows: the edit in its caption panel under Profinet, the save
// button below it.
constexpr FieldbusTextRowLayout kNameRow{{8, 22, 190, 28}, false, {200, 24, 170, 24}, {380, 20, 96, 32},
                                         {2, 2, 92, 28},   {}};
constexpr FieldbusTextRowLayout kPrfNameRow{{8, 22, 428, 28}, true, {120, 2, 300, 24}, {8, 54, 104, 32},
                                            {2, 2, 92, 28},   {128, 88, 300, 26}};
constexpr FieldbusTextRowLayout kIpRow{{8, 22, 428, 28}, true, {120, 2, 170, 24}, {8, 54, 104, 32},
                                       {2, 2, 92, 28},   {128, 88, 300, 26}};

const LangText4 kName12 = {{L"Nome", L"Name", L"Nom", L"名称"}};

AfePageUnit g_unit{"Afefrm_field_bus", MakePageFrame<TAfeFrame_field_bus>};
// Read in turn, one more than 25 ms after the other: the name always, the
// station record under Profinet and EtherNet/IP.
AfeObjectRead g_nameRead{AfeFields::kName_212, static_cast<uint16_t>(kNameSize)};
// Pairs the record on display with the record last received; a difference between the two is what
// tells PageRefresh to redraw.
PageObjectRead g_stationRead{PnIdentityShown(kAfePageLine), PnIdentityReceived(kAfePageLine),
                            static_cast<uint16_t>(kPnIdentityBytes), kAfePageLine};

uint8_t Board() { return DrvLink().FieldbusBoardCode.load(); }
// Element 0 belongs to the live AFE; the offline choice is stored in element 1 and so never starts
// or stops the station read.
uint16_t LiveSource() { return _VxCm._DrvAfeCm.ControlSource[0]; }
// The two sources that have station data. BuildCycle and PageRefresh must both use this test, so
// that a record is taken over under the same sources for which it is requested.
bool StationSource(uint16_t cs) { return cs == 4 || cs == 6; }

TFlowPanel* FieldRow(TPageFrame* f, TWinControl* parent) { return f->NewFieldPanel(parent, 30); }

}  // namespace

// Builds the controls from the outside in, since each helper needs its parent to exist already.
// The flow panels stay empty here and get their editors in CreateEditors. The shared handlers are
// bound last, when the controls made above are there to bind.
TAfeFrame_field_bus::TAfeFrame_field_bus(TComponent* owner, uint8_t view)
    : TFieldbusPageFrame(owner, view, 498, 455, kAfePageLine, kFbLine) {
  GroupBox_device_name = FieldbusGroup(this, Panel_frm, 6, 4, 484, 60);
  GroupBox_device_name->Font->Style = TFontStyles() << fsBold;
  NewNameRow(GroupBox_device_name, kNameRow);
  Edit_name->ShowHint = true;
  BitBtn_Salva->OnClick = Bind(this, &TAfeFrame_field_bus::BitBtn_SalvaClick);

  GroupBox_bus_campo = FieldbusGroup(this, Panel_frm, 6, 68, 484, 376);
  GroupBox_bus_campo->Font->Style = TFontStyles() << fsBold;
  Panel_bus_control_type = FieldbusPlain(this, GroupBox_bus_campo, 8, 22, kInner, 28);
  ComboBox_bus_control_type = FieldbusCombo(this, Panel_bus_control_type, 110, 300);
  ComboBox_bus_control_type->OnChange = Bind(this, &TAfeFrame_field_bus::ComboBox_bus_control_typeChange);
  NewBusTabs(GroupBox_bus_campo, 6, 56, kInner + 2, 312);

  // Modbus
  GroupBox_Modbus = FieldbusGroup(this, TabSheet_ModBus, 4, 4, 456, 250);
  FlowPanel_mdb_addr_mem = FieldRow(this, GroupBox_Modbus);
  Panel_modbus_bit_rate = NewRowPanel(GroupBox_Modbus, 30);
  NewWordCombo(ComboBox_modbus_bit_rate, Panel_modbus_bit_rate, 330, 110,
               &TFieldbusPageFrame::ComboBox_modbus_bit_rateChange);
  Panel_modbus_parity = NewRowPanel(GroupBox_Modbus, 30);
  NewWordCombo(ComboBox_modbus_parity, Panel_modbus_parity, 330, 110, &TFieldbusPageFrame::ComboBox_modbus_parityChange);
  NewModbusTimeoutGroup(GroupBox_Modbus, 6, 130, 444, 100);

  // CANopen
  GroupBox_CanOpen = FieldbusGroup(this, TabSheet_CanOpen, 4, 4, 456, 220);
  FlowPanel_canbus_node_id = FieldRow(this, GroupBox_CanOpen);
  Panel_canopen_bit_rate = NewRowPanel(GroupBox_CanOpen, 30);
  NewWordCombo(ComboBox_canopen_bit_rate, Panel_canopen_bit_rate, 330, 110,
               &TFieldbusPageFrame::ComboBox_canopen_bit_rateChange);
  NewCanTimeoutGroup(GroupBox_CanOpen, 6, 100, 444, 100);

  // EtherCAT, Profibus
  GroupBox_EtherCat = FieldbusGroup(this, TabSheet_EtherCat, 4, 4, 456, 70);
  FlowPanel_cfg_station_alias = FieldRow(this, GroupBox_EtherCat);
  GroupBox_ProfiBus = FieldbusGroup(this, TabSheet_ProfiBus, 4, 4, 456, 70);
  FlowPanel_profibus_addr = FieldRow(this, GroupBox_ProfiBus);

  // Profinet / EtherNet/IP
  GroupBox_Profinet = FieldbusGroup(this, TabSheet_Profinet, 4, 4, 456, 276);
  GroupBox_prf_namedev = FieldbusGroup(this, GroupBox_Profinet, 6, 20, 444, 120);
  NewProfinetNameRow(GroupBox_prf_namedev, kPrfNameRow);
  Edit_prf_namedev->ShowHint = true;
  Panel_prf_name_flash_men = FieldbusPlain(this, GroupBox_prf_namedev, 8, 88, 104, 26);
  Panel_StationName_dat->Font->Style = TFontStyles() << fsBold;
  GroupBox_ip_address = FieldbusGroup(this, GroupBox_Profinet, 6, 146, 444, 120);
  NewIpRow(GroupBox_ip_address, kIpRow);
  Panel_prf_ip_flash_men = FieldbusPlain(this, GroupBox_ip_address, 8, 88, 104, 26);
  Panel_IpAddr->Font->Style = TFontStyles() << fsBold;
  BindSharedHandlers();
}

// The panels named here must have been made by the constructor. The last argument is the width of
// the edit.
void TAfeFrame_field_bus::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_canbus_node_id, AfeFields::kNodeID, 60);
  AddEditor<uint16_t>(FlowPanel_mdb_addr_mem, AfeFields::kAddress_96, 60);
  AddEditor<uint16_t>(FlowPanel_mdb_timeout, AfeFields::kTimeout_102, 60);
  AddEditor<uint16_t>(FlowPanel_can_timeout, AfeFields::kTimeout_108, 60);
  AddEditor<uint16_t>(FlowPanel_cfg_station_alias, AfeFields::kConfigStationAlias, 70);
  AddEditor<uint16_t>(FlowPanel_profibus_addr, AfeFields::kAddress_114, 50);
}

// Fills the source list and itemSources_, which maps a row to its source number. Offline all
// sources 0..6 are listed, so row and source are equal and the image's source word serves as the
// row. Live the list depends on the board, so the two can differ: with sources {0, 4}, row 1 means
// source 4. Code that handles a selection must therefore go through ItemSource.
void TAfeFrame_field_bus::FillBusControlCombo() {
  int selected = 0;
  if (ViewIndex != 0) {
    itemSources_ = {0, 1, 2, 3, 4, 5, 6};
    selected = ImageU16(kSource);
  } else {
    // The AFE has no input that picks between bus and terminals, and every
    // Profibus board is offered.
    const FieldbusBusItems items = FieldbusBusItemsOf(Board(), ImageU16(kFlags), false, true);
    itemSources_ = items.sources;
    selected = items.selected;
    // A board code that the item table does not know is reset to 0 in the link's shared state, so
    // later fills start from 0.
    if (!items.boardKnown) DrvLink().FieldbusBoardCode.store(0);
  }
  ShowBusItems(selected);
}

// Shows the tab of source s. A number above 6 leaves the page as it is, and 0, which has no bus
// settings, hides the whole tab control.
void TAfeFrame_field_bus::ShowBusTab(uint16_t s) {
  if (s > 6) return;
  if (s == 0) {
    PageControl_filed_bus->Visible = false;
    return;
  }
  ShowBusTabOf(s);
  // Sources 4 and 6 place the same IP group differently, so its position is set at each change.
  // For 4 it goes 6 below the name group: 20 + 120 + 6 = 146, as built. For 6 it moves up to the
  // name group's own top, 20.
  if (s == 4)
    GroupBox_ip_address->Top = GroupBox_prf_namedev->GetTop() + GroupBox_prf_namedev->GetHeight() + 6;
  else if (s == 6)
    GroupBox_ip_address->Top = GroupBox_prf_namedev->GetTop();
}

void TAfeFrame_field_bus::ShowStationData() { ShowStationIdentity(g_stationRead); }

// Takes the name from the live image, so that image must be up to date before the call. Without a
// deviceCombo hook a null combo is passed on.
void TAfeFrame_field_bus::PassNameToDeviceList() {
  char name[kNameSize];
  FieldbusDeviceName(OwnLine().image(0) + kName, name);
  UsbSetDeviceName(name, AfePageHost().deviceCombo ? AfePageHost().deviceCombo() : nullptr);
}

// Shows the image first, for both views. Offline it then stops the timer, hides the save panels,
// puts placeholders in the station fields and returns, so nothing is read from a drive. Live it
// resolves both reads, seeds the station read and only then starts the timer.
void TAfeFrame_field_bus::LoadPage() {
  Edit_name->Text = FieldbusImageText(Image() + kName, kNameSize);
  Edit_prf_namedev->Text = FieldbusImageText(Image() + kPrfName, kPrfNameSize);
  FillBusControlCombo();
  FieldbusLoadWords(*this, kLine);
  ShowBusTab(ImageU16(kSource));
  ComboBox_bus_control_type->Visible = true;
  if (ViewIndex != 0) {
    Timer_com->Enabled = false;
    for (TPanel* p : {Panel_salva_nome, Panel_salva_prf_namedev, Panel_salva_prf_ip_address}) p->Visible = false;
    Panel_StationName_dat->Caption = L"---";
    Panel_IpAddr->Caption = kPageNoValue;
    return;
  }
  g_nameRead.Resolve();
  g_stationRead.Resolve();
  // From now on only a new reply differs from what is shown.
  g_stationRead.Seed();
  ShowStationData();
  for (TPanel* p : {Panel_salva_nome, Panel_salva_prf_namedev, Panel_salva_prf_ip_address}) p->Visible = true;
  Timer_com->Interval = 10;
  Timer_com->Enabled = true;
}

// Ends by filling the source list again, which also sets the selection anew from the image, so the
// choice is kept when the texts change.
void TAfeFrame_field_bus::TextsPage() {
  ShowParamElemCaption(Image() + kName, kNameSize, Panel_nome, Tx(kName12), nullptr, ViewIndex);
  FlowPanel_mdb_timeout->Caption = L"Timeout [ms]";
  FlowPanel_can_timeout->Caption = L"Timeout [ms]";
  FlowPanel_cfg_station_alias->Caption = L"Config Station alias";
  GroupBox_ip_address->Caption = UnicodeString(Tx(kFbTxtIpAddress)) + L"[Profinet]";
  Panel_prf_name_flash_men->Caption = L"Flash-Mem";
  Panel_prf_ip_flash_men->Caption = L"Flash-Mem";
  FieldbusSharedTexts(*this, kLine);
  FillBusControlCombo();
}

// Turns the edit rights into one colour and one enable state for the plain controls. The name and
// Profinet fields go through helpers that take the full rights word instead of these two values.
void TAfeFrame_field_bus::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  uint8_t enA = 0, enB = 0;
  TColor colA = clBlack, colB = clBlack;
  EditRightsToStates2(static_cast<uint8_t>(rights), enA, enB, colA, colB);
  for (TPanel* p : {Panel_bus_control_type, Panel_modbus_bit_rate, Panel_canopen_bit_rate, Panel_modbus_parity})
    p->Font->Color = colA;
  for (TComboBox* c :
       {ComboBox_bus_control_type, ComboBox_modbus_bit_rate, ComboBox_canopen_bit_rate, ComboBox_modbus_parity}) {
    c->Font->Color = colA;
    c->Enabled = enA != 0;
  }
  for (TCheckBox* c : {CheckBox_mdb_timeout_enable, CheckBox_can_timeout_enable}) {
    c->Font->Color = colA;
    c->Enabled = enA != 0;
  }
  // The cast holds because CreateEditors makes uint16_t editors only; an editor of another type
  // would need its own handling here.
  for (const auto& e : Editors())
    static_cast<PageEditorT<uint16_t>*>(e.get())->Memo()->SetColorEnabled(colA, enA != 0);
  ApplyEditRightsPair(img + kName, Edit_name, Panel_nome, rights);
  ApplyEditRightsEdit(img + kName, BitBtn_Salva, rights);
  ApplyProfinetRights(rights);
}

// Stores the choice, then updates what depends on it. The old flags are kept from before the
// write, as the send at the end needs them to see whether the word changed. SendIfLive is given an
// offset and no value, so the image has to be written first.
void TAfeFrame_field_bus::ComboBox_bus_control_typeChange(TObject*) {
  if (!Ready()) return;
  const uint16_t old = ImageU16(kFlags);
  const int source = ItemSource(ComboBox_bus_control_type->ItemIndex);
  // A row without a source gives a negative number; it must be dropped before the cast, which
  // would turn -1 into 65535.
  if (source < 0) return;
  const uint16_t s = static_cast<uint16_t>(source);
  // The live AFE derives its control source from the flags: only the
  // offline image takes the source itself.
  if (ViewIndex != 0) {
    SetImageU16(kSource, s);
    _VxCm._DrvAfeCm.ControlSource[1] = s;
  }
  // The new word is made from the old one, so the result depends on the present flags as well as
  // on the source.
  SetImageU16(kFlags, FieldbusFlagsForSource(old, s));
  ShowBusTab(s);
  if (AfePageHost().rebuildControlSubtree) AfePageHost().rebuildControlSubtree(ViewIndex);
  if (ViewIndex == 0 && ImageU16(kFlags) != old) SendIfLive(kFlags);
  ShowParamElemLabel(Image() + kName, kNameSize, Panel_nome, ViewIndex);
}

// Sends the name bytes held in the live image, not the text of the edit, so typed text must have
// reached the image before the click. Offline or with the link down nothing is sent and the colour
// stays as it is.
void TAfeFrame_field_bus::BitBtn_SalvaClick(TObject*) {
  if (ViewIndex != 0 || !LinkFlagTest(0, LF0_LINK_UP)) return;
  AfeWriteImageRange(OwnLine().image(0) + kName, kNameSize);
  PassNameToDeviceList();
  Edit_name->Font->Color = kFieldbusRed;
  RedCountdown = kFieldbusRedCycles;
}

// Takes over new replies. Each is copied to the image before it is shown, because the display and
// PassNameToDeviceList read from there, and because the copy ends the difference until another
// reply brings new data. The name also waits for gate.params, as it is an editable parameter; the
// station record does not.
void TAfeFrame_field_bus::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) return;
  // The drive's name, while the AFE takes the bus's commands.
  if (gate.params && g_nameRead.DiffersFromImage()) {
    g_nameRead.CopyToImage();
    Edit_name->Text = FieldbusImageText(Image() + kName, kNameSize);
    PassNameToDeviceList();
  }
  if (StationSource(LiveSource()) && g_stationRead.DiffersFromImage()) {
    g_stationRead.CopyToImage();
    ShowStationData();
  }
}

// Looks at the live source each time a cycle is built, so a change of source adds or drops the
// station read with the next build.
void TAfeFrame_field_bus::BuildCycle(PageRequestCycle& cycle) {
  cycle.Object(g_nameRead);
  if (StationSource(LiveSource())) cycle.Object(g_stationRead);
}

namespace Afefrm_field_bus {
// These hand out the page's own read objects, not copies: resolving or seeding one through the
// reference changes what PageRefresh sees.
PageObjectRead& NameRead() { return g_nameRead; }
PageObjectRead& StationRead() { return g_stationRead; }
}  // namespace Afefrm_field_bus

AFE_PAGE_CALLBACKS(Afefrm_field_bus, g_unit)

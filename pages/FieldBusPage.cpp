/*
 * Builds the controls that fieldbus pages have in common and carries their edits into the page's
 * image. The New... methods create the controls and fill the member pointers; BindSharedHandlers
 * dereferences the edits and buttons of the text rows, so it must run after NewNameRow,
 * NewProfinetNameRow and NewIpRow. Changes of text only update the image, while combos and check
 * boxes also go out on a live link. Save clicks set RedCountdown, which TimerPage counts down.
 * Offsets and sizes come from fb_, and itemSources_ ties combo items to control sources.
 */
#include "pages/FieldBusPage.h"

#include "links/msg/LinkMessage.h"
#include "links/msg/PageRequests.h"
#include "links/msg/PnIdentity.h"
#include "pages/PageBlocks.h"
#include "platform/ui/Forms.h"

// fb_ is kept as a reference, so the FieldbusPageLine passed in must outlive the page.
TFieldbusPageFrame::TFieldbusPageFrame(TComponent* owner, uint8_t view, int width, int height, const PageLine& page,
                                       const FieldbusPageLine& line)
    : TPageFrame(owner, view, width, height, page), fb_(line) {}

// Sources 4 and 6 share one tab that is retitled at each call, so going from 4 to 6 also hides the
// device name group.
void TFieldbusPageFrame::ShowBusTabOf(uint16_t s) {
  PageControl_filed_bus->Visible = true;
  switch (s) {
    case 1: PageControl_filed_bus->ActivePage = TabSheet_ModBus; break;
    case 2: PageControl_filed_bus->ActivePage = TabSheet_CanOpen; break;
    case 3: PageControl_filed_bus->ActivePage = TabSheet_EtherCat; break;
    case 5: PageControl_filed_bus->ActivePage = TabSheet_ProfiBus; break;
    // Whatever is not 1, 2, 3 or 5 ends here, and only 4 gets the Profinet title. A 0 would show
    // as Ethernet-IP, so callers must pass a bus and not the terminals.
    default:
      GroupBox_Profinet->Caption = s == 4 ? L"Profinet" : L"Ethernet-IP";
      GroupBox_prf_namedev->Visible = s == 4;
      PageControl_filed_bus->ActivePage = TabSheet_Profinet;
      break;
  }
}

// Needs both value panels, which NewTextRow creates only when the row's layout gives them a width.
void TFieldbusPageFrame::ShowStationIdentity(PageObjectRead& read) {
  if (read.Item()->route == kWatchLeftOut) {
    PageShowNoKey(Panel_StationName_dat);
    PageShowNoKey(Panel_IpAddr);
    return;
  }
  PnIdentity id;
  ReadPnIdentity(OwnLine(), id);
  Panel_StationName_dat->Caption = FieldbusStationNameText(id);
  // Record byte 3 first, as the Profinet communication page shows it.
  Panel_IpAddr->Caption = FieldbusStationIpText(id);
}

void TFieldbusPageFrame::NewBusTabs(TWinControl* parent, int left, int top, int width, int height) {
  PageControl_filed_bus = new TPageControl(this);
  PageControl_filed_bus->Parent = parent;
  PageControl_filed_bus->SetBounds(left, top, width, height);
  // The list holds the addresses of the member pointers, so each new sheet lands in its own
  // member; the order here is the order in which the sheets are created.
  for (TTabSheet** t : {&TabSheet_ModBus, &TabSheet_CanOpen, &TabSheet_EtherCat, &TabSheet_Profinet, &TabSheet_ProfiBus})
    *t = NewTabSheet(PageControl_filed_bus, false);
}

// The new controls come back through the reference parameters, so one routine serves the Modbus
// and the CANopen members. OnClick is left to the caller because each box changes a different flag
// bit.
void TFieldbusPageFrame::NewTimeoutGroup(TWinControl* parent, int left, int top, int width, int height,
                                         TGroupBox*& group, TFlowPanel*& row, TCheckBox*& box, TPanel*& onOff) {
  group = FieldbusGroup(this, parent, left, top, width, height);
  row = NewFieldPanel(group, 30);
  box = new TCheckBox(this);
  box->Parent = group;
  box->SetBounds(fb_.checkLeft, fb_.checkTop, fb_.checkWidth, fb_.checkHeight);
  onOff = FieldbusPlain(this, group, fb_.onOffLeft, fb_.checkTop, fb_.onOffWidth, fb_.checkHeight);
}

void TFieldbusPageFrame::NewModbusTimeoutGroup(TWinControl* parent, int left, int top, int width, int height) {
  NewTimeoutGroup(parent, left, top, width, height, GroupBox_mdb_alarm_timeout, FlowPanel_mdb_timeout,
                  CheckBox_mdb_timeout_enable, Panel_mdb_timeout_enable_on_off);
  CheckBox_mdb_timeout_enable->OnClick = Bind(this, &TFieldbusPageFrame::CheckBox_mdb_timeout_enableClick);
}

void TFieldbusPageFrame::NewCanTimeoutGroup(TWinControl* parent, int left, int top, int width, int height) {
  NewTimeoutGroup(parent, left, top, width, height, GroupBox_can_alarm_timeout, FlowPanel_can_timeout,
                  CheckBox_can_timeout_enable, Panel_can_timeout_enable_on_off);
  CheckBox_can_timeout_enable->OnClick = Bind(this, &TFieldbusPageFrame::CheckBox_can_timeout_enableClick);
}

void TFieldbusPageFrame::NewWordCombo(TComboBox*& combo, TPanel* row, int left, int width,
                                      void (TFieldbusPageFrame::*change)(TObject*)) {
  combo = FieldbusCombo(this, row, left, width);
  combo->OnChange = Bind(this, change);
}

// Edit is TEdit for the names and TMaskEdit for the address. `value` may be null for a row that
// shows no reported value.
template <class Edit>
Edit* TFieldbusPageFrame::NewTextRow(TWinControl* group, const FieldbusTextRowLayout& at, TPanel*& caption,
                                     TPanel*& save, TBitBtn*& button, TPanel** value) {
  caption = FieldbusPlain(this, group, at.caption.left, at.caption.top, at.caption.width, at.caption.height);
  auto* edit = new Edit(this);
  // Bounds count from the parent's corner: at.edit is relative to the caption panel when
  // editInCaption is set, otherwise to the group.
  edit->Parent = at.editInCaption ? static_cast<TWinControl*>(caption) : group;
  edit->SetBounds(at.edit.left, at.edit.top, at.edit.width, at.edit.height);
  save = FieldbusPlain(this, group, at.save.left, at.save.top, at.save.width, at.save.height);
  button = FieldbusSaveButton(this, save);
  if (at.button.width > 0) button->SetBounds(at.button.left, at.button.top, at.button.width, at.button.height);
  // Without a width the caller's pointer is not touched and keeps the nullptr that
  // FieldbusControls gave it.
  if (value && at.value.width > 0)
    *value = FieldbusPlain(this, group, at.value.left, at.value.top, at.value.width, at.value.height);
  return edit;
}

void TFieldbusPageFrame::NewNameRow(TWinControl* group, const FieldbusTextRowLayout& at) {
  Edit_name = NewTextRow<TEdit>(group, at, Panel_nome, Panel_salva_nome, BitBtn_Salva, nullptr);
  // Equal to the field's size in the image, so a typed name is not cut when stored. A name of all
  // 12 characters has no closing zero.
  Edit_name->MaxLength = kFieldbusNameSize;
}

void TFieldbusPageFrame::NewProfinetNameRow(TWinControl* group, const FieldbusTextRowLayout& at) {
  Edit_prf_namedev = NewTextRow<TEdit>(group, at, Panel_prf_namedev, Panel_salva_prf_namedev,
                                       BitBtn_Salva_prf_namedev, &Panel_StationName_dat);
  Edit_prf_namedev->MaxLength = kFieldbusPrfNameSize;
}

void TFieldbusPageFrame::NewIpRow(TWinControl* group, const FieldbusTextRowLayout& at) {
  MaskEdit_IpAddr = NewTextRow<TMaskEdit>(group, at, Panel_prf_IpAddr, Panel_salva_prf_ip_address,
                                          BitBtn_prf_ip_address, &Panel_IpAddr);
}

void TFieldbusPageFrame::BindSharedHandlers() {
  Edit_name->OnChange = Bind(this, &TFieldbusPageFrame::Edit_nameChange);
  Edit_prf_namedev->OnChange = Bind(this, &TFieldbusPageFrame::Edit_prf_namedevChange);
  BitBtn_Salva_prf_namedev->OnClick = Bind(this, &TFieldbusPageFrame::BitBtn_Salva_prf_namedevClick);
  MaskEdit_IpAddr->OnChange = Bind(this, &TFieldbusPageFrame::MaskEdit_IpAddrChange);
  MaskEdit_IpAddr->OnExit = Bind(this, &TFieldbusPageFrame::MaskEdit_IpAddrExit);
  MaskEdit_IpAddr->OnKeyPress = Bind(this, &TFieldbusPageFrame::MaskEdit_IpAddrKeyPress);
  BitBtn_prf_ip_address->OnClick = Bind(this, &TFieldbusPageFrame::BitBtn_prf_ip_addressClick);
}

// The sign is tested before the cast, since -1, a combo's index for no selection, would become a
// huge unsigned number. With itemSources_ {0, 4, 6}, item 2 gives 6 and item 3 gives -1.
int TFieldbusPageFrame::ItemSource(int item) const {
  return item >= 0 && static_cast<size_t>(item) < itemSources_.size() ? itemSources_[static_cast<size_t>(item)] : -1;
}

// itemSources_ must be filled beforehand with values from 0 to 6, because each one indexes
// kFieldbusSources directly. Item i then matches entry i of the list, which ItemSource relies on.
void TFieldbusPageFrame::ShowBusItems(int selected) {
  ComboBox_bus_control_type->Items->Clear();
  for (int s : itemSources_) ComboBox_bus_control_type->Items->Add(Tx(kFieldbusSources[s]));
  if (selected < 0 || static_cast<size_t>(selected) >= itemSources_.size()) selected = 0;
  ComboBox_bus_control_type->ItemIndex = selected;
}

// A field is named by its address in the image; an edit and its save button get the same address,
// so both go by the rights of one field.
void TFieldbusPageFrame::ApplyProfinetRights(uint16_t rights) {
  uint8_t* img = Image();
  ApplyEditRightsPair(img + fb_.prfName, Edit_prf_namedev, Panel_prf_namedev, rights);
  ApplyEditRightsPair(img + fb_.words.ipAddr, MaskEdit_IpAddr, Panel_prf_IpAddr, rights);
  ApplyEditRightsEdit(img + fb_.prfName, BitBtn_Salva_prf_namedev, rights);
  ApplyEditRightsEdit(img + fb_.words.ipAddr, BitBtn_prf_ip_address, rights);
}

void TFieldbusPageFrame::ComboBox_modbus_bit_rateChange(TObject*) {
  FieldbusComboWord(*this, ComboBox_modbus_bit_rate, fb_.words.mdbBitRate);
}
void TFieldbusPageFrame::ComboBox_modbus_parityChange(TObject*) {
  FieldbusComboWord(*this, ComboBox_modbus_parity, fb_.words.mdbParity);
}
void TFieldbusPageFrame::ComboBox_canopen_bit_rateChange(TObject*) {
  FieldbusComboWord(*this, ComboBox_canopen_bit_rate, fb_.words.canBitRate);
}

// Bit 1 of the flags word is the Modbus time-out and bit 2 the CANopen one. FieldbusLoadWords
// reads the same bits back, so the numbers must stay in step.
void TFieldbusPageFrame::CheckBox_mdb_timeout_enableClick(TObject*) {
  FieldbusFlagCheckClick(*this, fb_.words.flags, 1, CheckBox_mdb_timeout_enable, Panel_mdb_timeout_enable_on_off);
}

void TFieldbusPageFrame::CheckBox_can_timeout_enableClick(TObject*) {
  FieldbusFlagCheckClick(*this, fb_.words.flags, 2, CheckBox_can_timeout_enable, Panel_can_timeout_enable_on_off);
}

void TFieldbusPageFrame::Edit_nameChange(TObject*) {
  if (!Ready()) return;
  FieldbusStoreText(Image() + fb_.name, kFieldbusNameSize, Edit_name->Text);
}

void TFieldbusPageFrame::Edit_prf_namedevChange(TObject*) {
  if (!Ready()) return;
  FieldbusStoreText(Image() + fb_.prfName, kFieldbusPrfNameSize, Edit_prf_namedev->Text);
}

// Takes the name from the image of view 0 and not from the edit, so it relies on
// Edit_prf_namedevChange having stored the text.
void TFieldbusPageFrame::BitBtn_Salva_prf_namedevClick(TObject*) {
  if (ViewIndex != 0 || !LinkFlagTest(0, LF0_LINK_UP)) return;
  uint8_t* field = OwnLine().image(0) + fb_.prfName;
  // All 32 bytes are written, including the zeros behind a short name, so nothing of a longer
  // earlier name remains.
  fb_.writeRange(field, kFieldbusPrfNameSize);
  fb_.sendNoSave(field);
  Edit_prf_namedev->Font->Color = kFieldbusRed;
  RedCountdown = kFieldbusRedCycles;
}

void TFieldbusPageFrame::MaskEdit_IpAddrChange(TObject*) {
  FieldbusIpChange(*this, MaskEdit_IpAddr, fb_.words.ipAddr);
}

void TFieldbusPageFrame::MaskEdit_IpAddrExit(TObject*) { FieldbusIpExit(*this, MaskEdit_IpAddr); }

// The key is handed on by reference because the helper clears it on Enter.
void TFieldbusPageFrame::MaskEdit_IpAddrKeyPress(TObject*, wchar_t& key) {
  FieldbusIpKeyPress(*this, MaskEdit_IpAddr, key);
}

// RedCountdown is shared with the name's save, so saving the address also restarts the count for a
// name that is still red.
void TFieldbusPageFrame::BitBtn_prf_ip_addressClick(TObject*) {
  FieldbusIpSaveClick(*this, MaskEdit_IpAddr, fb_.words.ipAddr, RedCountdown);
}

void TFieldbusPageFrame::TimerPage() {
  // Saved texts stay red for a few read intervals.
  TEdit* edits[3] = {Edit_name, Edit_prf_namedev, MaskEdit_IpAddr};
  // redTick_ keeps the time of the last count between calls, so a timer faster than redGap does
  // not speed up the fade.
  FieldbusFadeRed(redTick_, fb_.redGap, edits, RedCountdown, fb_.blackenAll);
}
